#include "integration_sequence.h"

#include "platform/fs/disk.h"
#include "platform/diagnostics/error.h"
#include "platform/fs/paths.h"
#include "platform/diagnostics/run_timings.h"
#include "run_notes.h"

namespace sdkwire {
namespace {

constexpr const char* staging_search_path = "$(PROJECT_DIR)/sdklibs";

// Everything that would stop the run later but can be known now is tested before the first
// change, so that a doomed run leaves the staging folder and the project file as they were.
void check_before_touching_anything(const std::string& sdk_framework_path, const std::string& staging_path) {
    if (disk().kind_of(staging_path) == PathKind::link_to_folder) {
        throw Error::at(staging_path, "is a symbolic link to a folder; the staging folder must be a real folder "
                                      "(remove the link and run again)");
    }
    if (disk().lies_within(sdk_framework_path, staging_path)) {
        throw Error::at(sdk_framework_path, "the SDK folder lies inside the staging folder " + staging_path +
                                                ", which every run replaces; keep the SDK elsewhere");
    }
}

void copy_sdk_to_staging(const std::string& sdk_framework_path, const std::string& staging_path) {
    const PathKind sdk = disk().kind_of(sdk_framework_path);
    const bool sdk_is_folder = sdk == PathKind::folder || sdk == PathKind::link_to_folder;
    if (!sdk_is_folder || disk().kind_of(staging_path) != PathKind::nothing) {
        throw Error::console_line("需要替换的SDK不存在！", Channel::standard_output_line);
    }
    disk().copy_tree(sdk_framework_path, staging_path);
}

// The save reads back what it writes, and that reading is what opening the file again gives: it
// is kept for the reopening, which uses it while the file is still as saved.
SavedProject clean_and_save(XcodeProject project) {
    note_project_found(project);
    timed("cleaning", [&] {
        project.remove_group_by_name(sdk_group_name);
        project.remove_library_search_path(staging_search_path);
        project.remove_framework_search_path(staging_search_path);
    });
    note_project_cleaned(project);
    return timed("save", [&] { return std::move(project).save_for_reopening(); });
}

}  // namespace

std::string staging_path_of(const std::string& engine_ios_path) { return join_path(engine_ios_path, sdk_group_name); }

std::string app_property_list_path(const std::string& project_path, const std::string& target_name) {
    return join_path(textual_parent(project_path), "CMakeFiles/" + target_name + ".dir/Info.plist");
}

StagedProject stage_sdk_and_open_target(const std::string& sdk_framework_path, const std::string& pbxproj_path,
                                        const std::string& engine_ios_path, const std::string& target_name) {
    const std::string staging_path = staging_path_of(engine_ios_path);
    check_before_touching_anything(sdk_framework_path, staging_path);

    // Read and parse the project before the staging folder goes, so that a missing or broken
    // project file stops the run with nothing changed.
    XcodeProject cleaned = timed("open", [&] { return XcodeProject::open(pbxproj_path); });

    if (disk().kind_of(staging_path) == PathKind::folder) {
        timed("removal", [&] { disk().remove_tree(staging_path); });
    }
    SavedProject saved = clean_and_save(std::move(cleaned));

    timed("copy", [&] { copy_sdk_to_staging(sdk_framework_path, staging_path); });

    XcodeProject project = timed("open", [&] { return std::move(saved).reopen(); });
    const std::optional<ObjectId> target = project.find_target_by_name(target_name);
    if (!target) {
        throw Error::console_line("Target '" + target_name + "' not found in the project.",
                                  Channel::standard_error_line);
    }
    const ObjectId sdk_group = project.add_group(sdk_group_name);
    return StagedProject{std::move(project), *target, sdk_group};
}

}  // namespace sdkwire
