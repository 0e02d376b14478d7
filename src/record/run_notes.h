#pragma once

// What the steps of a run say about their work while they do it, for the report
// (SDKWIRE_REPORT) and the preview (SDKWIRE_PREVIEW): the property-list keys written and the
// outcome of each source patch. Notes are kept only while a NoteTaking object lives; otherwise
// every call here does nothing, so the steps call them unconditionally.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plist/property_list.h"
#include "record/project_snapshot.h"

namespace sdkwire {

enum class PatchOutcome {
    applied,                 // the patch changed the text
    already_present,         // its presence test found it there, so the text was left as it was
    not_found,               // the place it goes was not found, so the text was left as it was
    merged,                  // its call went into a method the source already had
    replaced_other_edition,  // what the other edition's run wrote there gave way to it
};

std::string_view outcome_name(PatchOutcome outcome);

struct PropertyListKeyNote {
    std::string file;
    std::string key;
    std::optional<PlistValue> before;  // nothing when the key was absent
    std::optional<PlistValue> after;   // nothing until the file is written
};

struct SourcePatchNote {
    std::string file;
    std::string patch;
    PatchOutcome outcome;
};

// Something a run that goes on should tell its user: one line on standard error, and an entry of
// the report. `kind` names the case for scripts that read the report.
struct RunWarning {
    std::string kind;
    std::string path;
    std::string message;
};

// An item of the SDK that the app embeds, and why: "edition list" or "dynamic binary".
struct EmbedNote {
    std::string path;
    std::string reason;
};

struct RunNotes {
    bool project_wanted = false;                     // the project snapshots cost time, and only the report reads them
    std::optional<ProjectSnapshot> project_found;    // as the run opened it
    std::optional<ProjectSnapshot> project_cleaned;  // once the cleaning has removed an earlier run's work
    std::optional<ProjectSnapshot> project_saved;    // as the run last saved it
    std::vector<PropertyListKeyNote> property_list_keys;
    std::vector<SourcePatchNote> source_patches;
    std::vector<RunWarning> warnings;
    std::vector<EmbedNote> embedded;
    std::vector<std::string> temporaries_removed;  // what killed runs left beside the files a run writes
};

// Keeps the notes of the steps run in its lifetime in `notes`.
class NoteTaking {
public:
    explicit NoteTaking(RunNotes& notes);
    ~NoteTaking();
    NoteTaking(const NoteTaking&) = delete;
    NoteTaking& operator=(const NoteTaking&) = delete;

private:
    RunNotes* previous_;
};

// Follows one rewrite of a property list: `key_written` before each key is set (the first time
// for a key, its value then is kept as the value before), `written` once the file holds the new
// root (each key's value after).
class PropertyListNotes {
public:
    PropertyListNotes(const std::string& file, const PlistDictionary& root);
    void key_written(const std::string& key);
    void written(const PlistDictionary& root);

private:
    const std::string& file_;
    const PlistDictionary& root_;
    std::size_t first_ = 0;  // this rewrite's first note
};

// The project file as the run opened it, once its cleaning has removed the earlier run's work, and
// as the run saved it at the end.
void note_project_found(const XcodeProject& project);
void note_project_cleaned(const XcodeProject& project);
void note_project_saved(const XcodeProject& project);

// Prints "sdkwire: warning: <path>: <message>" on standard error ("sdkwire: warning: <message>"
// for a warning that names no path), and keeps the warning for the report when notes are taken.
void warn(RunWarning warning);

// Notes an item that the app embeds, for the report.
void note_embedded(std::string path, std::string_view reason);

// Notes a temporary file that a killed run left and this run removed, for the report.
void note_temporary_removed(std::string path);

// What one patch step did to a source file. A step that found no place says what it looked for
// and what is left unwired, "<looked_for> was not found, so <not_wired>".
struct SourcePatchStep {
    std::string patch;
    PatchOutcome outcome;
    std::string not_found;
};

// Notes each step on `file` for the report, and warns of each step that found no place.
void note_source_patch_steps(const std::string& file, const std::vector<SourcePatchStep>& steps);

}  // namespace sdkwire
