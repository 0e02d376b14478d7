#include <filesystem>
#include <string>
#include <system_error>

#include "platform/diagnostics/error.h"
#include "platform/fs/paths.h"
#include "platform/xcodeproj/build_settings.h"
#include "platform/xcodeproj/file_kind.h"
#include "platform/xcodeproj/file_location.h"
#include "platform/xcodeproj/model.h"
#include "platform/xcodeproj/target_lookup.h"
#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire {

// The editor's model types, used throughout this file.
using namespace pbx;

namespace {

constexpr std::string_view embed_phase_name = "Embed Frameworks";

std::string working_folder() {
    std::error_code error;
    const auto folder = std::filesystem::current_path(error);
    return error ? std::string() : folder.string();
}

FileLocation location_of(const ProjectModel& model, std::string_view path, const AddFileOptions& options) {
    if (!options.source_tree.empty()) return {options.source_tree, std::string(path)};
    const auto project = model.root();
    const std::string_view project_dir_path = project ? model.text_field(*project, "projectDirPath") : "";
    const std::string source_root = project_source_root(model.path, project_dir_path);
    // Two absolute paths are placed against each other alone; asking the system for the working
    // folder, once per file of an SDK of thousands, is left to the cases that need it.
    const bool both_absolute = is_absolute(path) && is_absolute(source_root);
    return locate_in_source_root(path, source_root, both_absolute ? std::string() : working_folder());
}

// The file reference at that location, found among the objects that hold its path: a repeated
// run's pool still holds the paths of the references the cleaning removed, and a scan of every
// object for each file added made such a run quadratic in the SDK's size.
std::optional<ObjectIndex> find_file_reference(const ProjectModel& model, const FileLocation& location) {
    const auto path = model.texts.find(location.path);
    const auto tree = model.texts.find(location.source_tree);
    if (!path || !tree) return std::nullopt;
    for (const ObjectIndex index : model.file_references_with_path(*path)) {
        const Value* own_tree = model.field(index, "sourceTree");
        if (own_tree != nullptr && own_tree->is_text() && *own_tree->text() == *tree) return index;
    }
    return std::nullopt;
}

void append_or_fail(ProjectModel& model, ObjectIndex holder, std::string_view key, Atom item) {
    if (!model.append_to_list(holder, key, Value(item)))
        throw Error::at(model.path,
                        "the " + std::string(key) + " of " + std::string(model.id(holder)) + " are not a list");
}

ObjectIndex add_file_reference(ProjectModel& model, const FileLocation& location, std::string_view file_type,
                               ObjectIndex parent_group) {
    const Atom id = model.new_id("PBXFileReference " + location.source_tree + " " + location.path);
    Dict fields;
    fields.push_back({model.atom("lastKnownFileType"), model.make_text(file_type)});
    fields.push_back({model.atom("name"), model.make_text(last_component(location.path))});
    fields.push_back({model.atom("path"), model.make_text(location.path)});
    fields.push_back({model.atom("sourceTree"), model.make_text(location.source_tree)});
    const ObjectIndex reference = model.insert_object(id, "PBXFileReference", std::move(fields));
    append_or_fail(model, parent_group, "children", id);
    return reference;
}

// The target's build phase of that isa (and name, when one is given), created and appended to
// its build phases when it has none.
ObjectIndex phase_of_target(ProjectModel& model, ObjectIndex target, std::string_view isa, std::string_view name = {}) {
    for (const ObjectIndex phase : pbx::build_phases_of(model, target))
        if (model.isa(phase) == isa && (name.empty() || model.text_field(phase, "name") == name)) return phase;

    const Atom id = model.new_id(std::string(isa) + " " + std::string(name) + " " + std::string(model.id(target)));
    Dict fields;
    fields.push_back({model.atom("buildActionMask"), model.make_text("2147483647")});
    fields.push_back({model.atom("files"), Value(List{})});
    fields.push_back({model.atom("runOnlyForDeploymentPostprocessing"), model.make_text("0")});
    if (name == embed_phase_name) {
        // Copied into the app's Frameworks folder.
        fields.push_back({model.atom("dstPath"), model.make_text("")});
        fields.push_back({model.atom("dstSubfolderSpec"), model.make_text("10")});
        fields.push_back({model.atom("name"), model.make_text(embed_phase_name)});
    }
    const ObjectIndex phase = model.insert_object(id, isa, std::move(fields));
    append_or_fail(model, target, "buildPhases", id);
    return phase;
}

bool phase_builds(const ProjectModel& model, ObjectIndex phase, Atom reference) {
    for (const ObjectIndex holder : model.referrers_of(reference)) {
        if (model.isa(holder) != "PBXBuildFile") continue;
        const Value* file = model.field(holder, "fileRef");
        if (file == nullptr || !file->is_text() || *file->text() != reference) continue;
        for (const ObjectIndex lister : model.referrers_of(model.object(holder).id))
            if (lister == phase) return true;
    }
    return false;
}

// A build file of the reference in the phase, with these ATTRIBUTES (none when empty), unless
// the phase already builds the reference.
void add_build_file_once(ProjectModel& model, ObjectIndex phase, ObjectIndex reference,
                         std::initializer_list<std::string_view> attributes) {
    const Atom reference_id = model.object(reference).id;
    if (phase_builds(model, phase, reference_id)) return;
    const Atom id =
        model.new_id("PBXBuildFile " + std::string(model.view(reference_id)) + " " + std::string(model.id(phase)));
    Dict fields;
    fields.push_back({model.atom("fileRef"), Value(reference_id)});
    if (attributes.size() != 0) {
        List items;
        for (const std::string_view attribute : attributes) items.push_back(model.make_text(attribute));
        Dict settings;
        settings.push_back({model.atom("ATTRIBUTES"), Value(std::move(items))});
        fields.push_back({model.atom("settings"), Value(std::move(settings))});
    }
    model.insert_object(id, "PBXBuildFile", std::move(fields));
    append_or_fail(model, phase, "files", id);
}

}  // namespace

ObjectId XcodeProject::add_file(std::string_view path, std::string_view target_name, const ObjectId& parent_group,
                                const AddFileOptions& options) {
    ProjectModel& model = *model_;
    const ObjectIndex target = pbx::required_target(model, target_name);
    const auto group = model.find_object(parent_group);
    if (!group) throw Error::at(model.path, "the project has no group " + parent_group);

    path = without_trailing_slashes(path);
    const FileKind kind = file_kind_of(path);
    const FileLocation location = location_of(model, path, options);

    std::optional<ObjectIndex> reference;
    if (!options.force) reference = find_file_reference(model, location);
    if (!reference) reference = add_file_reference(model, location, kind.last_known_file_type, *group);

    if (kind.phase != BuildPhaseRole::none) {
        const ObjectIndex phase = phase_of_target(model, target, build_phase_isa(kind.phase));
        if (options.weak && kind.phase == BuildPhaseRole::frameworks) {
            add_build_file_once(model, phase, *reference, {"Weak"});
        } else {
            add_build_file_once(model, phase, *reference, {});
        }
    }
    if (options.embed) {
        const ObjectIndex phase = phase_of_target(model, target, "PBXCopyFilesBuildPhase", embed_phase_name);
        add_build_file_once(model, phase, *reference, {"CodeSignOnCopy", "RemoveHeadersOnCopy"});
    }

    if (!kind.search_path_setting.empty()) {
        if (const auto entry = search_path_entry(location)) {
            for (const ObjectIndex configuration : pbx::configurations_of(model, target))
                pbx::add_setting_entry_once(model, configuration, kind.search_path_setting, *entry);
        }
    }
    return std::string(model.id(*reference));
}

}  // namespace sdkwire
