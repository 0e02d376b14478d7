#pragma once

#include <cstddef>
#include <string>

namespace sdkwire::bench {

// An engine-style project.pbxproj of about `bytes` bytes, in Xcode's layout: sources in groups
// nested three deep, one build file per source, the targets "engine", "game-mobile" (the app,
// with an "sdklibs" group of frameworks to clean away) and "plugins", Debug and Release for each.
std::string generate_engine_project(std::size_t bytes);

}  // namespace sdkwire::bench
