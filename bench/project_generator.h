#pragma once

#include <cstddef>
#include <string>

namespace sdkwire::bench {

struct EngineProjectShape {
    std::size_t bytes = 10 * 1024 * 1024;  // about this large
    std::string name = "game";             // the app target is "<name>-mobile"
    // References (frameworks, each built by the app) in the "sdklibs" group an earlier run left.
    std::size_t earlier_sdk_files = 50;
};

// An engine-style project.pbxproj in Xcode's layout: sources in groups nested three deep, one
// build file per source, the targets "engine", "<name>-mobile" (the app) and "plugins", Debug and
// Release for each, and the "sdklibs" group and search paths an earlier run left behind.
std::string generate_engine_project(const EngineProjectShape& shape);

}  // namespace sdkwire::bench
