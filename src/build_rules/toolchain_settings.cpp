#include "build_rules/toolchain_settings.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "build_rules/configuration_settings.h"
#include "platform/text/version_number.h"
#include "record/run_notes.h"

namespace sdkwire {
namespace {

constexpr std::string_view deployment_target = "IPHONEOS_DEPLOYMENT_TARGET";
constexpr std::string_view oldest_supported_ios = "15.0";
constexpr std::string_view linker_flags = "OTHER_LDFLAGS";

std::string target_name_of(const XcodeProject& project, const ObjectId& target) {
    return project.text_field(target, "name");
}

void check_deployment_target(const XcodeProject& project, const ObjectId& target) {
    const std::vector<ConfigurationValue> values = target_setting(project, target, deployment_target);
    // A build variable, or anything that is no version, is not compared.
    const auto unsupported = [](const std::string& value) { return version_below(value, oldest_supported_ios); };
    const std::string below = values_where(values, unsupported);
    if (below.empty()) return;
    const std::string first_value = std::find_if(values.begin(), values.end(), [&](const ConfigurationValue& value) {
                                        return unsupported(value.value);
                                    })->value;
    warn({"deployment_target_unsupported", "",
          "the deployment target (" + std::string(deployment_target) + ") of the target " +
              target_name_of(project, target) + " is " + below + ", and Xcode 27 builds for iOS " +
              std::string(oldest_supported_ios) + " and later only: it stops with \"The iOS deployment target '" +
              std::string(deployment_target) + "' is set to " + first_value +
              ", but the range of supported deployment target versions is 15.0 to 27.0.x\"; the run leaves the "
              "setting, since the iOS versions a game supports are its team's choice"});
}

bool is_classic_linker_flag(std::string_view word) { return word == "-ld_classic" || word == "-Wl,-ld_classic"; }

// Whether a flag setting asks for the classic linker, as a list item or as a word of a text.
bool asks_for_classic_linker(const SettingValue& value) {
    if (const auto* list = std::get_if<std::vector<std::string>>(&value)) {
        return std::any_of(list->begin(), list->end(), [](const std::string& item) { return is_classic_linker_flag(item); });
    }
    const std::string& text = std::get<std::string>(value);
    constexpr std::string_view blanks = " \t\n";
    for (std::size_t start = text.find_first_not_of(blanks); start != std::string::npos;) {
        const std::size_t end = std::min(text.find_first_of(blanks, start), text.size());
        if (is_classic_linker_flag(std::string_view(text).substr(start, end - start))) return true;
        start = text.find_first_not_of(blanks, end);
    }
    return false;
}

void check_classic_linker(const XcodeProject& project, const ObjectId& target) {
    const std::vector<std::string> found = configurations_where(project, target, linker_flags, asks_for_classic_linker);
    if (found.empty()) return;
    std::string named;
    for (const std::string& configuration : found) named += (named.empty() ? "" : ", ") + configuration;
    warn({"ld_classic", "",
          std::string(linker_flags) + " asks for the classic linker (-ld_classic) in " + named +
              ": Xcode 27 removed the ld64 linker and no longer supports -ld_classic, so the link fails; remove "
              "the flag (the run leaves it)"});
}

}  // namespace

void check_toolchain_settings(const XcodeProject& project, const ObjectId& target) {
    check_deployment_target(project, target);
    check_classic_linker(project, target);
}

}  // namespace sdkwire
