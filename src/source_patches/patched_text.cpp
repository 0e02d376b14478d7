/*
 * Keeps the running result of a chain of patches on one source text: the current text, a step for
 * each patch and the warnings about methods left alone. A patch replaces the text whole, so
 * offsets read from an earlier text must be used with that text.
 */
#include "source_patches/patched_text.h"

#include <utility>

namespace sdkwire {

void PatchedText::take(const NamedPatch& patch, std::string after) {
    // Compared before the move below, which gives up the contents of `after`.
    note(patch, after != text ? PatchOutcome::applied : PatchOutcome::not_found);
    text = std::move(after);
}

void PatchedText::note(const NamedPatch& patch, PatchOutcome outcome) {
    std::string not_found;
    if (outcome == PatchOutcome::not_found) {
        not_found = std::string(patch.looked_for) + " was not found, so " + std::string(patch.not_wired);
    }
    steps.push_back({std::string(patch.name), outcome, std::move(not_found)});
}

void PatchedText::follow(PatchedText next) {
    // Replaced, not appended: the next step's text must already hold this one's changes.
    text = std::move(next.text);
    steps.insert(steps.end(), next.steps.begin(), next.steps.end());
    warnings.insert(warnings.end(), next.warnings.begin(), next.warnings.end());
}

namespace {

// `text` must be the one the method was read from, or the line number comes out wrong.
std::string in_skipped_branch(std::string_view text, const ObjcMethod& method) {
    return method.selector + " at line " + std::to_string(line_number_of(text, method.start)) +
           " is in a preprocessor branch (#if, #elif or #else) other than the first one compiled, so it was not "
           "edited: where that branch is compiled, ";
}

}  // namespace

void PatchedText::skipped(std::string_view patch, const ObjcMethod& method, std::string_view read) {
    warnings.push_back(RunWarning{
        "skipped_branch", "",
        std::string(patch) + ": " + in_skipped_branch(read, method) + "the SDK does not hear what this method hears"});
}

void PatchedText::note_only_skipped(const NamedPatch& patch, const ObjcMethod& method, std::string_view read) {
    // Bypasses note(), whose wording would hide that the method exists but was skipped.
    steps.push_back({std::string(patch.name), PatchOutcome::not_found,
                     in_skipped_branch(read, method) + std::string(patch.not_wired)});
}

}  // namespace sdkwire
