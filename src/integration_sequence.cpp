#include "integration_sequence.h"

#include <algorithm>
#include <exception>
#include <string_view>

#include "command_line.h"
#include "source_patches/delegate_sources.h"
#include "platform/diagnostics/error.h"
#include "platform/diagnostics/run_timings.h"
#include "platform/fs/atomic_write.h"
#include "platform/fs/disk.h"
#include "platform/fs/paths.h"
#include "platform/fs/working_folder.h"
#include "platform/fs/write_access.h"
#include "platform/text/source_text.h"
#include "record/run_notes.h"

namespace sdkwire {
namespace {

constexpr const char* staging_search_path = "$(PROJECT_DIR)/sdklibs";
constexpr const char* no_sdk_line = "需要替换的SDK不存在！";
constexpr std::string_view target_suffix = "-mobile";

// Whether the path names the folder or something inside it, by text alone. A ".." after the
// folder's text may lead out of it, so the text then tells nothing; file identity decides.
bool lies_within(const std::string& path, const std::string& folder) {
    std::string prefix = folder;
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    if (path == prefix) return true;
    if (!path.starts_with(prefix + "/")) return false;
    return !steps_up(std::string_view(path).substr(prefix.size() + 1));
}

// Whether the folder at `path`, or a folder that holds it, is the folder of identity `folder`.
// The holding folders are reached through "..", which the system resolves from where the links
// on the way lead, so two spellings of one folder, links included, are told apart by nothing.
bool lies_within_by_identity(const std::string& path, const FileIdentity& folder) {
    constexpr int most_levels = 4096;  // a bound on the climb, should ".." never reach the top
    std::string current = path;
    std::optional<FileIdentity> below;
    for (int level = 0; level < most_levels; ++level) {
        const std::optional<FileIdentity> identity = disk().identity_of(current);
        if (!identity || identity == below) return false;  // nothing there, or the top reached
        if (*identity == folder) return true;
        below = identity;
        current = join_path(current, "..");
    }
    return false;
}

bool is_folder(PathKind kind) { return kind == PathKind::folder || kind == PathKind::link_to_folder; }

// With a trailing "/" on the project folder, every path derived from it lies one level off; a
// stop on one of those paths then says so and gives the paths the run took and the ones it
// would take without the "/". Empty otherwise.
std::string derived_paths_hint(const std::string& project_path, const std::string& engine_ios_path,
                               const std::string& plist_path, const std::string& target_name) {
    if (!is_absolute(project_path) &&
        textual_parent(textual_parent(textual_parent(textual_parent(project_path)))).empty()) {
        // Run from inside the project's folders, the four folders above the project are not all
        // in its text, and what is missing is taken from the working folder.
        const std::string folder = working_folder();
        const std::string absolute = folder.empty() ? "" : " (" + join_path(folder, project_path) + ")";
        return "; the project path " + project_path +
               " is taken as text, and the engine iOS folder as four folders above it, then native/engine/ios: " +
               "with fewer than four folders in the path that is " + engine_ios_path +
               " below the working folder; give the project folder's absolute path" + absolute;
    }
    if (!project_path.ends_with('/') || project_path.find_first_not_of('/') == std::string::npos) return {};
    std::string without_slash = project_path;
    while (without_slash.ends_with('/')) without_slash.pop_back();
    const RunPaths intended = derive_run_paths("", without_slash, "", false);
    return "; the project folder " + project_path +
           " ends with \"/\", which counts as one more level: the engine iOS folder is taken to be " + engine_ios_path +
           " and the Info.plist " + plist_path + ", where without the \"/\" they are " + intended.engine_ios_path +
           " and " + app_property_list_path(without_slash, target_name);
}

// Runs a test of a path derived from the project folder; a stop it makes that names a file gets
// the hint added.
template <typename Test>
void with_hint(const std::string& hint, Test test) {
    if (hint.empty()) return test();
    try {
        test();
    } catch (const Error& error) {
        if (error.channel() != Channel::diagnostic || error.file().empty()) throw;
        throw Error::at(error.file(), error.message() + hint, error.line(), error.column());
    }
}

void check_may_replace(const std::string& path) {
    switch (disk().write_access(path)) {
        case WriteAccess::allowed: return;
        case WriteAccess::file_read_only: throw Error::at(path, read_only_problem());
        case WriteAccess::folder_read_only: throw Error::at(path, read_only_folder_problem());
    }
}

// The project's native targets, up to ten, for a stop that found none of the name given.
std::string targets_listed(const XcodeProject& project) {
    constexpr std::size_t most_shown = 10;
    const std::vector<std::string> names = project.native_target_names();
    if (names.empty()) return "; the project has no native target";
    std::string listed = "; its native targets are";
    for (std::size_t index = 0; index < std::min(names.size(), most_shown); ++index) {
        listed += (index == 0 ? " '" : ", '") + names[index] + "'";
    }
    if (names.size() > most_shown) listed += " and " + std::to_string(names.size() - most_shown) + " more";
    return listed + " (sdkwire edits '<target base name>-mobile')";
}

void check_target(const XcodeProject& project, const std::string& pbxproj_path, const std::string& target_name) {
    if (project.find_target_by_name(target_name)) return;
    std::string problem = "has no target named '" + target_name + "'";
    if (target_name.ends_with(std::string(target_suffix) + std::string(target_suffix))) {
        const std::string base = target_name.substr(0, target_name.size() - 2 * target_suffix.size());
        problem += "; the target name is given without \"-mobile\", which sdkwire adds: give '" + base + "'";
    } else {
        problem += targets_listed(project);
    }
    throw Error::console_line("Target '" + target_name + "' not found in the project.", Channel::standard_error_line)
        .with_diagnostic(pbxproj_path, problem);
}

void check_sdk_and_staging_paths(const std::string& sdk_framework_path, const std::string& staging_path,
                                 const std::string& hint) {
    const PathKind sdk = disk().kind_of(sdk_framework_path);
    if (!is_folder(sdk)) {
        throw Error::console_line(no_sdk_line, Channel::standard_output_line)
            .with_diagnostic(sdk_framework_path, sdk == PathKind::nothing
                                                     ? "there is no SDK folder here"
                                                     : "is not a folder: the SDK path must name the SDK's folder");
    }
    if (disk().kind_of(staging_path) == PathKind::other) {
        throw Error::console_line(no_sdk_line, Channel::standard_output_line)
            .with_diagnostic(staging_path,
                             "stands where the staging folder goes and is not a folder (a file, or a symbolic link "
                             "that leads to no folder); sdkwire leaves it alone: remove or rename it and run again" +
                                 hint);
    }
}

void check_engine_folder(const std::string& engine_ios_path, const std::string& hint) {
    const PathKind engine = disk().kind_of(engine_ios_path);
    if (is_folder(engine)) return;
    throw Error::at(engine_ios_path, std::string(engine == PathKind::nothing ? "there is no engine iOS folder here"
                                                                             : "is not a folder") +
                                         ": the engine iOS folder holds AppDelegate.h and AppDelegate.mm and "
                                         "receives the staging folder" +
                                         hint);
}

std::string sdk_inside_staging(const std::string& staging_path) {
    return "the SDK folder lies inside the staging folder " + staging_path +
           ", which every run replaces; keep the "
           "SDK elsewhere";
}

// The copy would take in the game's own files, the staging folder among them.
std::string staging_inside_sdk(const std::string& staging_path) {
    return "the staging folder " + staging_path + " lies inside the SDK folder, so the copy would take in the " +
           "game's files and itself; give the SDK's own folder, not the game's or the engine's";
}

void check_sdk_and_staging_apart(const std::string& sdk_framework_path, const std::string& engine_ios_path,
                                 const std::string& staging_path) {
    if (lies_within(staging_path, sdk_framework_path)) {
        throw Error::at(sdk_framework_path, staging_inside_sdk(staging_path));
    }
    if (const auto sdk = disk().identity_of(sdk_framework_path)) {
        // The staging folder is made in the engine iOS folder, so it lies inside the SDK folder
        // exactly when that one does.
        if (lies_within_by_identity(engine_ios_path, *sdk)) {
            throw Error::at(sdk_framework_path, staging_inside_sdk(staging_path));
        }
    }
    if (disk().kind_of(staging_path) == PathKind::folder) {
        if (const auto staging = disk().identity_of(staging_path)) {
            if (lies_within_by_identity(sdk_framework_path, *staging)) {
                throw Error::at(sdk_framework_path, sdk_inside_staging(staging_path));
            }
        }
    }
}

// A fault of the disk's copy is the SDK's stop: the fixed line, then the entry and what is wrong.
// A stop that names no entry (a stop signal's) is not the SDK's.
Error sdk_not_copied(const Error& fault) {
    if (fault.channel() != Channel::diagnostic || fault.file().empty()) return fault;
    return Error::console_line(no_sdk_line, Channel::standard_output_line)
        .with_diagnostic(fault.file(), fault.message());
}

// The copy runs beside the checks once the paths that the checks test first allow it: an SDK
// folder, a staging path free for a folder, an engine iOS folder to hold the copy, and neither
// folder inside the other. The same tests are made again in the run's order, which decides what
// a stop says.
bool copy_may_start(const std::string& sdk_framework_path, const std::string& engine_ios_path,
                    const std::string& staging_path) {
    try {
        check_sdk_and_staging_paths(sdk_framework_path, staging_path, "");
        check_engine_folder(engine_ios_path, "");
        check_sdk_and_staging_apart(sdk_framework_path, engine_ios_path, staging_path);
        return true;
    } catch (const Error&) {
        return false;
    }
}

// The copy follows links and refuses what it cannot take whole; that stop comes where the checks
// of the SDK folder come, before those of the Info.plist and the sources.
void wait_for_sdk_copy(StagingCopy& staging_copy) {
    try {
        staging_copy.wait_for_copy();
    } catch (const Error& fault) {
        throw sdk_not_copied(fault);
    }
}

// Xcode 27.2 can keep a project in a JSON form, project.xcproj, instead of project.pbxproj.
void check_project_format(const std::string& project_path, const std::string& pbxproj_path) {
    const std::string json_project = join_path(project_path, "project.xcproj");
    if (disk().kind_of(json_project) == PathKind::nothing) return;
    if (disk().kind_of(pbxproj_path) == PathKind::nothing) {
        throw Error::at(json_project,
                        "the project is stored in Xcode's JSON project format, and sdkwire reads project.pbxproj, "
                        "which this project folder does not hold; nothing was changed");
    }
    warn({"json_project_beside", json_project,
          "the project folder holds this JSON project beside project.pbxproj: Xcode may read project.xcproj "
          "instead, and so not see what the run writes into project.pbxproj"});
}

void check_delegate_source(const std::string& path) {
    [[maybe_unused]] const std::string text = read_source_text(path);
    check_may_replace(path);
}

}  // namespace

RunLock lock_project(const std::string& engine_ios_path, const std::string& project_path) {
    RunLock lock({engine_ios_path, project_path}, lock_wait_from_environment());
    for (const RunLock::Unguarded& folder : lock.unguarded()) {
        warn({"unguarded", folder.folder,
              "the file system cannot lock this folder (" + folder.reason +
                  "), so this run is not guarded against another sdkwire run on the same project"});
    }
    return lock;
}

void remove_killed_run_temporaries(const RunLock& lock, const WrittenFiles& files) {
    const DelegateSources sources = delegate_sources(files.engine_ios_path);
    const std::string scene_delegate = scene_delegate_file(sources, files.plist_path).value_or("");
    const std::pair<const std::string*, const std::string*> guarded[] = {
        {&files.project_path, &files.pbxproj_path},
        {&files.project_path, &files.plist_path},
        {&files.engine_ios_path, &sources.header},
        {&files.engine_ios_path, &sources.implementation},
        {&files.engine_ios_path, &scene_delegate},
    };
    for (const auto& [guard, file] : guarded) {
        if (file->empty() || !lock.holds(*guard)) continue;
        const std::string folder = textual_parent(*file);
        const std::optional<std::vector<FolderEntry>> entries = disk().list_folder(folder.empty() ? "." : folder);
        if (!entries) continue;
        for (const FolderEntry& entry : *entries) {
            if (entry.kind != PathKind::other || !is_temporary_of(entry.name, last_component(*file))) continue;
            const std::string path = join_path(folder, entry.name);
            try {
                if (disk().remove_file(path)) note_temporary_removed(path);
            } catch (const Error& fault) {
                warn({"temporary_left", path,
                      "a temporary file a killed sdkwire run left, which this run could not remove (" +
                          fault.message() + ")"});
            }
        }
    }
}

PropertyListEdit with_scene_manifest(PropertyListEdit edit, const DelegatePatch& delegate_code) {
    if (delegate_code.scene_manifest)
        edit.updates.push_back({"UIApplicationSceneManifest", *delegate_code.scene_manifest});
    if (delegate_code.remove_scene_manifest) edit.removed_keys.push_back("UIApplicationSceneManifest");
    return edit;
}

std::string game_root_of(const std::string& engine_ios_path) {
    return textual_parent(textual_parent(textual_parent(engine_ios_path)));
}

std::string staging_path_of(const std::string& engine_ios_path) { return join_path(engine_ios_path, sdk_group_name); }

std::string app_property_list_path(const std::string& project_path, const std::string& target_name) {
    return join_path(textual_parent(project_path), "CMakeFiles/" + target_name + ".dir/Info.plist");
}

XcodeProject check_run_inputs(const std::string& project_path, const std::string& sdk_framework_path,
                              const std::string& pbxproj_path, const std::string& engine_ios_path,
                              const std::string& target_name, const PropertyListEdit& property_list_edit,
                              StagingCopy& staging_copy) {
    const std::string staging_path = staging_path_of(engine_ios_path);
    const std::string plist_path = app_property_list_path(project_path, target_name);
    const std::string hint = derived_paths_hint(project_path, engine_ios_path, plist_path, target_name);

    if (disk().kind_of(staging_path) == PathKind::link_to_folder) {
        throw Error::at(staging_path,
                        "is a symbolic link to a folder; the staging folder must be a real folder "
                        "(remove the link and run again)");
    }
    if (lies_within(sdk_framework_path, staging_path)) {
        throw Error::at(sdk_framework_path, sdk_inside_staging(staging_path));
    }

    check_project_format(project_path, pbxproj_path);

    if (copy_may_start(sdk_framework_path, engine_ios_path, staging_path)) staging_copy.start();

    XcodeProject project = timed("open", [&] { return XcodeProject::open(pbxproj_path); });
    // A stop of the checks that come after the copy's place in the order waits for the copy,
    // whose fault comes first.
    std::exception_ptr later_stop;
    timed("check", [&] {
        check_target(project, pbxproj_path, target_name);
        check_may_replace(pbxproj_path);
        check_sdk_and_staging_paths(sdk_framework_path, staging_path, hint);
        check_engine_folder(engine_ios_path, hint);
        check_sdk_and_staging_apart(sdk_framework_path, engine_ios_path, staging_path);
        try {
            with_hint(hint, [&] {
                check_app_property_list(plist_path, property_list_edit.updates, property_list_edit.url_type);
                check_may_replace(plist_path);
            });
            const DelegateSources sources = delegate_sources(engine_ios_path);
            with_hint(hint, [&] {
                check_delegate_source(sources.header);
                check_delegate_source(sources.implementation);
                if (const auto scene_delegate = scene_delegate_file(sources, plist_path)) {
                    check_delegate_source(*scene_delegate);
                }
            });
        } catch (const Error&) {
            later_stop = std::current_exception();
        }
    });
    timed("copy", [&] { wait_for_sdk_copy(staging_copy); });
    if (later_stop) std::rethrow_exception(later_stop);
    return project;
}

StagedProject clean_and_stage_sdk(XcodeProject project, StagingCopy& staging_copy, const std::string& target_name) {
    note_project_found(project);
    timed("cleaning", [&] {
        project.remove_group_by_name(sdk_group_name);
        project.remove_library_search_path(staging_search_path);
        project.remove_framework_search_path(staging_search_path);
    });
    note_project_cleaned(project);
    timed("placement", [&] { staging_copy.put_in_place(); });

    // The checks found the target, and the cleaning removes no target.
    const std::optional<ObjectId> target = project.find_target_by_name(target_name);
    if (!target) throw Error::plain("internal error: the target '" + target_name + "' is gone after the cleaning");
    const ObjectId sdk_group = project.add_group(sdk_group_name);
    return StagedProject{std::move(project), *target, sdk_group};
}

}  // namespace sdkwire
