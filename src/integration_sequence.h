#pragma once

#include <string>

#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire {

// The project as it stands once the SDK has been staged: opened afresh, its target found and an
// empty SDK group added.
struct StagedProject {
    XcodeProject project;
    ObjectId target;
    ObjectId sdk_group;
};

inline constexpr const char* sdk_group_name = "sdklibs";

// engine_ios_path joined with the staging folder's name.
std::string staging_path_of(const std::string& engine_ios_path);
// The target's Info.plist that the engine's CMake build generates beside the project folder.
std::string app_property_list_path(const std::string& project_path, const std::string& target_name);

// Replaces the staging folder with a fresh copy of the SDK folder, cleans the project file of the
// earlier run's SDK group and search paths and saves it, then opens it again, finds the target
// and adds an empty SDK group. Stops with an Error when any of that cannot be done.
StagedProject stage_sdk_and_open_target(const std::string& sdk_framework_path, const std::string& pbxproj_path,
                                        const std::string& engine_ios_path, const std::string& target_name);

}  // namespace sdkwire
