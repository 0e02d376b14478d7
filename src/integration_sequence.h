#pragma once

#include <optional>
#include <string>
#include <vector>

#include "info_plist_update.h"
#include "platform/fs/folder_lock.h"
#include "platform/xcodeproj/xcode_project.h"
#include "source_patches/delegate_sources.h"
#include "staging_copy.h"

namespace sdkwire {

// The project as it stands once the SDK has been staged: cleaned, its target found and an empty
// SDK group added.
struct StagedProject {
    XcodeProject project;
    ObjectId target;
    ObjectId sdk_group;
};

// What an edition does to the app property list: its key table and the URL type it appends, and
// the keys it takes out.
struct PropertyListEdit {
    std::vector<PlistKeySetting> updates;
    std::optional<PlistValue> url_type;
    std::vector<std::string> removed_keys = {};
};

// The edit with the scene manifest that the app delegate's patch needs written, or taken out.
PropertyListEdit with_scene_manifest(PropertyListEdit edit, const DelegatePatch& delegate_code);

inline constexpr const char* sdk_group_name = "sdklibs";

// The game's root folder: the engine iOS folder's parent three times, by the text of the path.
std::string game_root_of(const std::string& engine_ios_path);

// engine_ios_path joined with the staging folder's name.
std::string staging_path_of(const std::string& engine_ios_path);
// The target's Info.plist that the engine's CMake build generates beside the project folder.
std::string app_property_list_path(const std::string& project_path, const std::string& target_name);

// Takes the locks that keep another sdkwire run off this project, before the run's first check:
// the engine iOS folder (the staging folder and the AppDelegate sources, shared by every build
// folder of the game), then the project folder, always in that order. Warns where the file system
// cannot lock.
RunLock lock_project(const std::string& engine_ios_path, const std::string& project_path);

// The files a run replaces, and the folders whose locks guard them.
struct WrittenFiles {
    std::string engine_ios_path;  // guards the sources
    std::string project_path;     // guards the project file and the Info.plist
    std::string pbxproj_path;
    std::string plist_path;
};

// Removes the temporary files that a run killed while it replaced one of the written files left
// beside it (see is_temporary_of), where this run holds the guarding lock; each is noted for the
// report. One that cannot be removed is warned of (`temporary_left`). A preview removes none.
void remove_killed_run_temporaries(const RunLock& lock, const WrittenFiles& files);

// The pre-check of a run, called before its first change: everything that can be known to stop
// the run is tested here, so that a run that would stop leaves every file and folder as it was.
// In this order:
//   - the staging path holds no symbolic link to a folder, and the SDK path does not lie inside
//     the staging folder by its text;
//   - the project file reads and parses, holds the target and may be written;
//   - a folder stands at the SDK path, and nothing but a folder (or nothing) at the staging path;
//   - the engine iOS folder is a folder;
//   - neither the SDK folder nor the staging folder lies inside the other, by text and by file
//     identity (the game's root or the engine folder given as the SDK);
//   - the SDK folder copies whole (no link that leads nowhere or in a cycle, no special file, no
//     entry that cannot be read, ...);
//   - the Info.plist reads, parses and takes the edition's edit, and may be written;
//   - AppDelegate.h and AppDelegate.mm are regular files that read as UTF-8 and may be written.
// The copy of the SDK is started as soon as the paths allow and made while the project is opened
// and checked; what it finds wrong is the stop it takes the place of. The fixed console lines keep
// their streams; a "sdkwire:" line on standard error names the path and, where it helps, gives a
// hint. Returns the parsed project, which the cleaning takes over.
XcodeProject check_run_inputs(const std::string& project_path, const std::string& sdk_framework_path,
                              const std::string& pbxproj_path, const std::string& engine_ios_path,
                              const std::string& target_name, const PropertyListEdit& property_list_edit,
                              StagingCopy& staging_copy);

// Cleans the checked project of the earlier run's SDK group and search paths, puts the copy of the
// SDK in the staging folder's place, finds the target and adds an empty SDK group, all in the
// model the checks read: the registration and the configuration go on in it, and the run saves it
// once, at their end. Stops with an Error when any of that cannot be done.
StagedProject clean_and_stage_sdk(XcodeProject checked_project, StagingCopy& staging_copy,
                                  const std::string& target_name);

}  // namespace sdkwire
