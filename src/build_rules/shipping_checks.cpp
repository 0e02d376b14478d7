#include "build_rules/shipping_checks.h"

#include "build_rules/embedded_frameworks.h"
#include "build_rules/resource_bundles.h"
#include "build_rules/toolchain_settings.h"
#include "build_rules/upload_checks.h"

namespace sdkwire {

void check_what_the_app_carries(const XcodeProject& project, const ObjectId& target,
                                std::span<const Registration> registrations, const std::string& staging_path,
                                std::span<const std::string_view> out_of_build) {
    check_embedded_frameworks(project, target, registrations, staging_path, out_of_build);
    check_resource_bundles(registrations, staging_path, out_of_build);
    check_privacy_manifests(registrations, staging_path, out_of_build);
    check_uploaded_binaries(registrations, staging_path, out_of_build);
    check_toolchain_settings(project, target);
}

}  // namespace sdkwire
