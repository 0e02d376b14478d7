#include "record/run_notes.h"

#include <iostream>

namespace sdkwire {
namespace {

RunNotes* kept_notes = nullptr;

}  // namespace

std::string_view outcome_name(PatchOutcome outcome) {
    switch (outcome) {
        case PatchOutcome::applied: return "applied";
        case PatchOutcome::already_present: return "already present";
        case PatchOutcome::not_found: return "not found";
        case PatchOutcome::merged: return "merged into the existing method";
        case PatchOutcome::replaced_other_edition: return "replaced the other edition's block";
    }
    return "";
}

NoteTaking::NoteTaking(RunNotes& notes) : previous_(kept_notes) { kept_notes = &notes; }

NoteTaking::~NoteTaking() { kept_notes = previous_; }

void note_project_found(const XcodeProject& project) {
    if (kept_notes && kept_notes->project_wanted) kept_notes->project_found = snapshot_of(project);
}

void note_project_cleaned(const XcodeProject& project) {
    if (kept_notes && kept_notes->project_wanted) kept_notes->project_cleaned = snapshot_of(project);
}

void note_project_saved(const XcodeProject& project) {
    if (kept_notes && kept_notes->project_wanted) kept_notes->project_saved = snapshot_of(project);
}

PropertyListNotes::PropertyListNotes(const std::string& file, const PlistDictionary& root)
    : file_(file), root_(root), first_(kept_notes ? kept_notes->property_list_keys.size() : 0) {}

void PropertyListNotes::key_written(const std::string& key) {
    if (!kept_notes) return;
    auto& keys = kept_notes->property_list_keys;
    for (std::size_t i = first_; i < keys.size(); ++i)
        if (keys[i].key == key) return;
    const auto found = root_.find(key);
    keys.push_back(
        {file_, key, found == root_.end() ? std::nullopt : std::optional<PlistValue>(found->second), std::nullopt});
}

void PropertyListNotes::written(const PlistDictionary& root) {
    if (!kept_notes) return;
    auto& keys = kept_notes->property_list_keys;
    for (std::size_t i = first_; i < keys.size(); ++i) {
        const auto found = root.find(keys[i].key);
        if (found != root.end()) keys[i].after = found->second;
    }
}

void warn(RunWarning warning) {
    std::cerr << "sdkwire: warning: ";
    if (!warning.path.empty()) std::cerr << warning.path << ": ";
    std::cerr << warning.message << '\n';
    if (kept_notes) kept_notes->warnings.push_back(std::move(warning));
}

void note_embedded(std::string path, std::string_view reason) {
    if (kept_notes) kept_notes->embedded.push_back({std::move(path), std::string(reason)});
}

void note_temporary_removed(std::string path) {
    if (kept_notes) kept_notes->temporaries_removed.push_back(std::move(path));
}

void note_source_patch_steps(const std::string& file, const std::vector<SourcePatchStep>& steps) {
    for (const SourcePatchStep& step : steps) {
        if (kept_notes) kept_notes->source_patches.push_back({file, step.patch, step.outcome});
        if (step.outcome == PatchOutcome::not_found) warn({"patch_not_found", file, step.patch + ": " + step.not_found});
    }
}

}  // namespace sdkwire
