#include "build_rules/resource_bundles.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "build_rules/bundle_contents.h"
#include "platform/fs/disk.h"
#include "platform/fs/paths.h"
#include "record/run_notes.h"

namespace sdkwire {
namespace {

constexpr std::string_view privacy_manifest = "PrivacyInfo.xcprivacy";

bool in_resources(const Registration& registration) { return registration.path.ends_with(".bundle"); }

bool embedded_framework(const Registration& registration, std::span<const std::string_view> out_of_build) {
    return registration.embed == EmbedDecision::yes && registration.binary.form == ItemForm::framework &&
           !taken_out_of_build(registration, out_of_build);
}

// The name of an executable the bundle names and does not hold; nothing when all is well.
std::optional<std::string> missing_executable(const std::string& bundle) {
    const std::optional<PlistDictionary> info = bundle_info(bundle);
    if (!info) return std::nullopt;
    const std::string executable = text_of(*info, "CFBundleExecutable");
    if (executable.empty()) return std::nullopt;
    const bool inside = !is_absolute(executable) && !steps_up(executable);
    if (inside && disk().kind_of(join_path(bundle, executable)) == PathKind::other) return std::nullopt;
    return executable;
}

bool lies_in(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// The manifests a framework holds: at its top, or at the top of a bundle inside it.
std::vector<std::string> manifests_of(const std::string& framework) {
    std::vector<std::string> manifests;
    std::vector<std::string> places = {framework};
    const std::vector<std::string> bundles = bundles_inside(framework);
    places.insert(places.end(), bundles.begin(), bundles.end());
    for (const std::string& place : places) {
        const std::string manifest = join_path(place, std::string(privacy_manifest));
        if (disk().kind_of(manifest) == PathKind::other) manifests.push_back(manifest);
    }
    return manifests;
}

}  // namespace

void check_resource_bundles(std::span<const Registration> registrations, const std::string& staging_path,
                            std::span<const std::string_view> out_of_build) {
    std::vector<std::string> bundles;
    for (const Registration& registration : registrations) {
        if (in_resources(registration)) bundles.push_back(registration.path);
        if (embedded_framework(registration, out_of_build)) {
            const std::vector<std::string> inside = bundles_inside(registration.binary.framework);
            bundles.insert(bundles.end(), inside.begin(), inside.end());
        }
    }
    std::set<std::string> checked;  // a bundle inside a framework may also be registered itself
    for (const std::string& bundle : bundles) {
        if (!checked.insert(bundle).second) continue;
        const std::optional<std::string> executable = missing_executable(bundle);
        if (!executable) continue;
        warn({"bundle_executable_key", below_staging(staging_path, bundle),
              "the bundle's Info.plist names CFBundleExecutable " + *executable +
                  ", which the bundle does not hold: App Store Connect refuses the upload (ITMS-90535: \"Unexpected "
                  "CFBundleExecutable Key\"); the vendor's bundle must lose that key (sdkwire leaves the SDK's files "
                  "as they are)"});
    }
}

void check_privacy_manifests(std::span<const Registration> registrations, const std::string& staging_path,
                             std::span<const std::string_view> out_of_build) {
    std::vector<std::string> resource_bundles;
    for (const Registration& registration : registrations)
        if (in_resources(registration)) resource_bundles.push_back(registration.path);
    for (const Registration& registration : registrations) {
        const ItemBinary& binary = registration.binary;
        if (binary.form != ItemForm::framework || binary.linkage != Linkage::static_library) continue;
        if (registration.embed == EmbedDecision::yes || taken_out_of_build(registration, out_of_build)) continue;
        const std::vector<std::string> manifests = manifests_of(binary.framework);
        if (manifests.empty()) continue;
        const bool carried = std::any_of(manifests.begin(), manifests.end(), [&](const std::string& manifest) {
            return std::any_of(resource_bundles.begin(), resource_bundles.end(),
                               [&](const std::string& bundle) { return lies_in(manifest, bundle); });
        });
        if (carried) continue;
        warn({"privacy_manifest_left_out", below_staging(staging_path, registration.path),
              "a static framework that holds a privacy manifest (" + below_staging(staging_path, manifests.front()) +
                  ") and is linked, not embedded, so the manifest will not reach the app (App Store Connect reports "
                  "a missing one: ITMS-91061); embedding the framework (Xcode 15 and later leave its static binary "
                  "out of the copy) or copying its privacy bundle would carry it"});
    }
}

}  // namespace sdkwire
