#pragma once

#include <span>
#include <string>
#include <string_view>

#include "build_rules/registration.h"
#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire {

// Foretells, as warnings, what App Store Connect would refuse or where the app would stop at
// launch, for what the run registered in the target: the embedded frameworks
// (embedded_frameworks.h), the resource bundles and the privacy manifests (resource_bundles.h),
// the embedded binaries (upload_checks.h); and what Xcode no longer builds with in the target's
// settings (toolchain_settings.h). Items taken out of the build are passed over. Nothing is
// changed.
void check_what_the_app_carries(const XcodeProject& project, const ObjectId& target,
                                std::span<const Registration> registrations, const std::string& staging_path,
                                std::span<const std::string_view> out_of_build = {});

}  // namespace sdkwire
