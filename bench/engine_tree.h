#pragma once

#include <filesystem>

#include "project_generator.h"

namespace sdkwire::bench {

// The .xcodeproj folder of an engine tree: <root>/build/ios/proj/<name>.xcodeproj.
std::filesystem::path project_folder_of(const std::filesystem::path& root, const std::string& name);

// Lays out what sdkwire edits, where a game engine's iOS export leaves it:
//   <root>/build/ios/proj/<name>.xcodeproj/project.pbxproj (a project of the shape given),
//   <root>/build/ios/proj/CMakeFiles/<name>-mobile.dir/Info.plist,
//   <root>/native/engine/ios/AppDelegate.h and AppDelegate.mm.
void write_engine_tree(const std::filesystem::path& root, const EngineProjectShape& shape);

}  // namespace sdkwire::bench
