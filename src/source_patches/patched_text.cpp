/*
 * Carries one source text through consecutive patches, replacing the text and appending to the
 * steps and warnings, so the records stay in the order in which the patches ran.
 */
#include "source_patches/patched_text.h"

#include <utility>

namespace sdkwire {

void PatchedText::take(const NamedPatch& patch, std::string after) {
    // Compared before the move below, while `text` still holds the source as it was.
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
    text = std::move(next.text);
    steps.insert(steps.end(), next.steps.begin(), next.steps.end());
    warnings.insert(warnings.end(), next.warnings.begin(), next.warnings.end());
}

}  // namespace sdkwire
