#pragma once

// Build settings as the build of a target reads them, for the checks of what the app carries.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire {

struct ConfigurationValue {
    std::string configuration;  // the build configuration's name, such as "Release"
    std::string value;
};

// The text a setting holds in each build configuration of the target: its own, else that of the
// project's configuration of the same name, which it inherits. Configurations where neither
// sets it, or where it holds a list, are left out.
std::vector<ConfigurationValue> target_setting(const XcodeProject& project, const ObjectId& target,
                                               std::string_view setting);

// "12.0 in Debug, 13.0 in Release": the values that the test picks, with their configurations.
std::string values_where(const std::vector<ConfigurationValue>& values,
                         const std::function<bool(const std::string&)>& picked);

// The build configurations of the target and of the project in which the setting holds a value
// that the test picks, named as "Release (target)" or "Release (project)".
std::vector<std::string> configurations_where(const XcodeProject& project, const ObjectId& target,
                                              std::string_view setting,
                                              const std::function<bool(const SettingValue&)>& picked);

// Those in which the setting is set to the text `value`.
std::vector<std::string> configurations_setting(const XcodeProject& project, const ObjectId& target,
                                                std::string_view setting, std::string_view value);

}  // namespace sdkwire
