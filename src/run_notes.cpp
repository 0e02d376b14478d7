#include "run_notes.h"

namespace sdkwire {
namespace {

RunNotes* kept_notes = nullptr;
const std::string* patched_file = nullptr;

}  // namespace

std::string_view outcome_name(PatchOutcome outcome) {
    switch (outcome) {
        case PatchOutcome::applied: return "applied";
        case PatchOutcome::already_present: return "already present";
        case PatchOutcome::not_found: return "not found";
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

SourceFileNotes::SourceFileNotes(const std::string& file) : previous_(patched_file) { patched_file = &file; }

SourceFileNotes::~SourceFileNotes() { patched_file = previous_; }

namespace {

void note_source_patch(std::string_view patch, PatchOutcome outcome) {
    if (!kept_notes || !patched_file) return;
    kept_notes->source_patches.push_back({*patched_file, std::string(patch), outcome});
}

}  // namespace

std::string already_present(std::string_view patch, std::string_view text) {
    note_source_patch(patch, PatchOutcome::already_present);
    return std::string(text);
}

std::string noted_patch(std::string_view patch, std::string_view before, std::string after) {
    if (kept_notes) note_source_patch(patch, before == after ? PatchOutcome::not_found : PatchOutcome::applied);
    return after;
}

}  // namespace sdkwire
