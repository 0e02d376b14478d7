#pragma once

// What each framework the app embeds must carry for App Store Connect to take the upload, and
// for the app to launch on every iOS it claims: a complete Info.plist, a MinimumOSVersion no
// lower than the binary embedded was built for, and no binary built for a newer iOS than the
// target's deployment target. And a static framework embedded while Xcode is told to keep static
// binaries in embedded bundles.

#include <span>
#include <string>
#include <string_view>

#include "build_rules/registration.h"
#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire {

// Warns (`embedded_plist_incomplete`, `embedded_minimum_os_mismatch`, `framework_needs_newer_ios`,
// `static_embedded`) of each embedded framework, or xcframework of frameworks, that stays in the
// build of the target.
void check_embedded_frameworks(const XcodeProject& project, const ObjectId& target,
                               std::span<const Registration> registrations, const std::string& staging_path,
                               std::span<const std::string_view> out_of_build);

}  // namespace sdkwire
