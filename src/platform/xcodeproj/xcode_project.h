#pragma once

// The project-file editor: reads project.pbxproj, edits it in memory and writes it back the way
// Xcode lays it out. This header is the contract the rest of the tool relies on; the model,
// parser and writer behind it live in the other pbx_* files of this folder.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdkwire {

using ObjectId = std::string;

// Picks entries of a search path setting: a list element, or a part of a text, as written.
using SearchPathTest = std::function<bool(std::string_view entry)>;

// A build setting's value: a text or a list of texts.
using SettingValue = std::variant<std::string, std::vector<std::string>>;

struct AddFileOptions {
    bool embed = false;  // also copy the framework into the app ("Embed Frameworks", code signed)
    bool weak = false;   // link as optional
    // Source tree of the new reference. Empty: SOURCE_ROOT with a path relative to the project's
    // source root (or <absolute> where none can be formed). Given: used as is, with the path as given.
    std::string source_tree;
    // Not forced: a reference with the same path and source tree is reused, and the target gets
    // no second build file for it.
    bool force = false;
};

namespace pbx {
struct ProjectModel;
}  // namespace pbx

// An object as a record of a run names it: its id, its kind and the fields that say what it
// stands for (empty where absent).
struct ObjectSummary {
    ObjectId id;
    std::string isa;
    std::string name;
    std::string path;
    std::string source_tree;
    std::string file_ref;
};

class XcodeProject {
public:
    // Reads and parses the file; a malformed file, or one that is not UTF-8, throws Error with its
    // line and column.
    static XcodeProject open(const std::string& pbxproj_path);
    // Parses text already in memory; `project_folder_name` is the name of the .xcodeproj folder
    // (it names the project in the comments) and `path` is used in messages and by save().
    static XcodeProject parse(std::string_view text, const std::string& path, std::string project_folder_name);

    XcodeProject(XcodeProject&&) noexcept;
    XcodeProject& operator=(XcodeProject&&) noexcept;
    ~XcodeProject();

    // The file as saving would write it: the text read, with what the edits changed written as
    // Xcode writes it (a project parsed from text in memory the same).
    std::string write() const;
    // Writes the project back to the file it was opened from, replacing it atomically, after
    // reading back the text written. The edits are written over the text read, where it stands,
    // and the project is then as if opened from the file saved.
    void save();

    // Removes every group of that name with everything registered under it: its file
    // references, its subgroups, and their build files in every build phase of every target.
    void remove_group_by_name(std::string_view name);
    // Removes the value from LIBRARY_SEARCH_PATHS / FRAMEWORK_SEARCH_PATHS of every target's
    // build configurations, as a list element or as a whole text.
    void remove_library_search_path(std::string_view value);
    void remove_framework_search_path(std::string_view value);
    // Removes from the setting of every target's build configurations each entry the test picks,
    // as remove_library_search_path removes its value; a configuration holding none is not touched.
    void remove_search_paths_if(std::string_view setting, const SearchPathTest& picked);

    std::optional<ObjectId> find_target_by_name(std::string_view name) const;
    // The build configurations of the project itself (those its targets' configurations of the
    // same name inherit from), in list order; and those of a target.
    std::vector<ObjectId> project_configurations() const;
    std::vector<ObjectId> target_configurations(const ObjectId& target) const;
    // The names of the project's native targets (the ones that build a product), in its order.
    std::vector<std::string> native_target_names() const;
    // A new group of that name in the main group.
    ObjectId add_group(std::string_view name);
    // The group of that name in the main group, created there when there is none.
    ObjectId get_or_create_group(std::string_view name);

    // Adds a file reference under `parent_group` and the build files that suit its kind to the
    // target named `target_name`. Returns the id of the reference (new or reused).
    ObjectId add_file(std::string_view path, std::string_view target_name, const ObjectId& parent_group,
                      const AddFileOptions& options = {});

    // A text field of an object ("" when absent), and a list field (empty when absent).
    std::string text_field(const ObjectId& object, std::string_view key) const;
    std::vector<std::string> list_field(const ObjectId& object, std::string_view key) const;
    bool has_object(const ObjectId& object) const;
    // The ids of all objects, in the order they were read or added.
    std::vector<ObjectId> object_ids() const;
    // All objects, in the same order.
    std::vector<ObjectSummary> object_summaries() const;
    // The names of a build configuration's build settings, in the order they are written.
    std::vector<std::string> setting_names(const ObjectId& configuration) const;

    // Build settings of one build configuration.
    std::optional<SettingValue> read_setting(const ObjectId& configuration, std::string_view name) const;
    void set_setting(const ObjectId& configuration, std::string_view name, const SettingValue& value);
    // Appends to the list the setting holds. Absent: becomes ("$(inherited)", value); a text:
    // becomes (text, value).
    void append_to_setting(const ObjectId& configuration, std::string_view name, std::string_view value);

    // Adds the flag to the setting in every build configuration of the target, never twice.
    void add_flag(std::string_view setting, std::string_view flag, std::string_view target_name);

    // File references whose name (or, without a name, the last component of the path) is exactly
    // `name`, in ascending order of their object ids.
    std::vector<ObjectId> find_files_by_name(std::string_view name) const;
    // Removes the file's build files from the target's build phases and deletes them; the
    // reference itself stays.
    void remove_file_by_id(const ObjectId& file, std::string_view target_name);

private:
    explicit XcodeProject(std::unique_ptr<pbx::ProjectModel> model);

    // The model keeps the text it was read from: what no edit reaches is written back as read.
    std::unique_ptr<pbx::ProjectModel> model_;
};

}  // namespace sdkwire
