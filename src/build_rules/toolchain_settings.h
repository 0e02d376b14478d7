#pragma once

// Build settings of the engine's project that the current Xcode no longer builds with. The run
// leaves them as they are and says so.

#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire {

// Warns once (`deployment_target_unsupported`) where a build configuration of the target builds
// for an iOS older than 15.0 (its own IPHONEOS_DEPLOYMENT_TARGET, else the project's configuration
// of the same name), and once (`ld_classic`) where OTHER_LDFLAGS of a target or project
// configuration asks for the classic linker. Nothing is changed.
void check_toolchain_settings(const XcodeProject& project, const ObjectId& target);

}  // namespace sdkwire
