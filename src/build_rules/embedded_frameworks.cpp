#include "build_rules/embedded_frameworks.h"

#include <optional>
#include <vector>

#include "build_rules/bundle_contents.h"
#include "build_rules/configuration_settings.h"
#include "platform/text/version_number.h"
#include "record/run_notes.h"

namespace sdkwire {
namespace {

constexpr std::string_view minimum_os_key = "MinimumOSVersion";
constexpr std::string_view deployment_target = "IPHONEOS_DEPLOYMENT_TARGET";
constexpr std::string_view keep_static_binaries = "REMOVE_STATIC_EXECUTABLES_FROM_EMBEDDED_BUNDLES";
constexpr std::string_view refused_as_older =
    "App Store Connect refuses the upload (ITMS-90208: \"does not support the minimum OS Version specified in the "
    "Info.plist\")";

struct RequiredKey {
    std::string_view key;
    std::string_view why;
};

constexpr RequiredKey required_keys[] = {
    {"CFBundleExecutable", "without it the framework's binary is not found as its bundle's executable"},
    {"CFBundleVersion", "ITMS-90056"},
    {"CFBundleShortVersionString", "ITMS-90057"},
    {minimum_os_key, "ITMS-90360, ITMS-90530"},
};

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

class EmbeddedFrameworkCheck {
public:
    EmbeddedFrameworkCheck(const XcodeProject& project, const ObjectId& target, const std::string& staging_path)
        : deployment_targets_(target_setting(project, target, deployment_target)),
          static_binaries_kept_(configurations_setting(project, target, keep_static_binaries, "NO")),
          staging_path_(staging_path) {}

    void check(const Registration& registration) {
        path_ = below_staging(staging_path_, registration.path);
        const ItemBinary& binary = registration.binary;
        if (binary.linkage == Linkage::static_library && !static_binaries_kept_.empty()) {
            warn({"static_embedded", path_,
                  "a static framework that the run embeds while " + std::string(keep_static_binaries) + " = NO in " +
                      joined(static_binaries_kept_) +
                      ": Xcode copies its static binary into the app, and App Store Connect refuses it "
                      "(ITMS-90171); leave the setting at its default, YES"});
        }
        const std::string plist = below_staging(staging_path_, binary.framework) + "/Info.plist";
        const std::optional<PlistDictionary> info = bundle_info(binary.framework);
        if (!info) {
            warn({"embedded_plist_incomplete", path_,
                  "the embedded framework has no readable " + plist +
                      ", so it lacks CFBundleExecutable, CFBundleVersion (ITMS-90056), CFBundleShortVersionString "
                      "(ITMS-90057) and MinimumOSVersion (ITMS-90360, ITMS-90530): App Store Connect refuses the "
                      "upload"});
        } else {
            check_keys(*info, plist);
            check_minimum_os(text_of(*info, minimum_os_key), binary, plist);
        }
        check_deployment_target(binary);
    }

private:
    void check_keys(const PlistDictionary& info, const std::string& plist) {
        std::string missing;
        for (const RequiredKey& required : required_keys) {
            if (!text_of(info, required.key).empty()) continue;
            missing += (missing.empty() ? "" : ", ") + std::string(required.key) + " (" + std::string(required.why) + ")";
        }
        if (missing.empty()) return;
        warn({"embedded_plist_incomplete", path_,
              plist + " of an embedded framework lacks " + missing + ": App Store Connect refuses the upload"});
    }

    void check_minimum_os(const std::string& stated, const ItemBinary& binary, const std::string& plist) {
        if (stated.empty()) return;
        if (binary.linkage == Linkage::dynamic && binary.minimum_ios && version_below(stated, *binary.minimum_ios)) {
            warn({"embedded_minimum_os_mismatch", path_,
                  plist + " states MinimumOSVersion " + stated + ", but the framework's binary was built for iOS " +
                      *binary.minimum_ios + " or later: " + std::string(refused_as_older)});
        } else if (binary.linkage == Linkage::static_library) {
            // Xcode 15 and later embed a stub of a static framework, built for the app's deployment target.
            const std::string above =
                values_where(deployment_targets_, [&](const std::string& target) { return version_below(stated, target); });
            if (above.empty()) return;
            warn({"embedded_minimum_os_mismatch", path_,
                  plist + " states MinimumOSVersion " + stated +
                      ", lower than the target's deployment target (IPHONEOS_DEPLOYMENT_TARGET " + above +
                      "), for which Xcode builds the stub it embeds of a static framework: " +
                      std::string(refused_as_older)});
        }
    }

    void check_deployment_target(const ItemBinary& binary) {
        if (binary.linkage != Linkage::dynamic || !binary.minimum_ios) return;
        const std::string below = values_where(
            deployment_targets_, [&](const std::string& target) { return version_below(target, *binary.minimum_ios); });
        if (below.empty()) return;
        warn({"framework_needs_newer_ios", path_,
              "a dynamic framework built for iOS " + *binary.minimum_ios +
                  " or later, while the target's deployment target (IPHONEOS_DEPLOYMENT_TARGET) is " + below +
                  ": on the older iOS versions the app claims to support it stops at launch (Library not loaded); "
                  "raise the deployment target or take a build of the framework for the older iOS"});
    }

    std::vector<ConfigurationValue> deployment_targets_;
    std::vector<std::string> static_binaries_kept_;
    const std::string& staging_path_;
    std::string path_;  // of the item being checked, as its warnings name it
};

}  // namespace

void check_embedded_frameworks(const XcodeProject& project, const ObjectId& target,
                               std::span<const Registration> registrations, const std::string& staging_path,
                               std::span<const std::string_view> out_of_build) {
    EmbeddedFrameworkCheck check(project, target, staging_path);
    for (const Registration& registration : registrations) {
        if (registration.embed != EmbedDecision::yes || registration.binary.form != ItemForm::framework) continue;
        if (taken_out_of_build(registration, out_of_build)) continue;
        check.check(registration);
    }
}

}  // namespace sdkwire
