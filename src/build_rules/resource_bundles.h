#pragma once

// What reaches the app in resource bundles: a bundle whose Info.plist names an executable it does
// not hold, which App Store Connect refuses, and a static framework's privacy manifest that no
// bundle carries into the app.

#include <span>
#include <string>
#include <string_view>

#include "build_rules/registration.h"

namespace sdkwire {

// Warns (`bundle_executable_key`, ITMS-90535) of each bundle the run puts in the Resources phase,
// and each bundle inside a framework it embeds, whose Info.plist has a CFBundleExecutable that the
// bundle holds no file of. The staged copy is left as the SDK has it.
void check_resource_bundles(std::span<const Registration> registrations, const std::string& staging_path,
                            std::span<const std::string_view> out_of_build);

// Warns (`privacy_manifest_left_out`, ITMS-91061) of each static framework that holds a
// PrivacyInfo.xcprivacy, at its top or in a bundle inside it, that the run does not embed and
// whose manifest no bundle in the Resources phase carries.
void check_privacy_manifests(std::span<const Registration> registrations, const std::string& staging_path,
                             std::span<const std::string_view> out_of_build);

}  // namespace sdkwire
