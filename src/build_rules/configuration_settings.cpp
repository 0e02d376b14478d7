#include "build_rules/configuration_settings.h"

#include <optional>

namespace sdkwire {
namespace {

std::optional<std::string> text_setting(const XcodeProject& project, const ObjectId& configuration,
                                        std::string_view setting) {
    const std::optional<SettingValue> value = project.read_setting(configuration, setting);
    if (!value) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&*value)) return *text;
    return std::nullopt;
}

}  // namespace

std::vector<ConfigurationValue> target_setting(const XcodeProject& project, const ObjectId& target,
                                               std::string_view setting) {
    const std::vector<ObjectId> inherited = project.project_configurations();
    std::vector<ConfigurationValue> values;
    for (const ObjectId& configuration : project.target_configurations(target)) {
        const std::string name = project.text_field(configuration, "name");
        std::optional<std::string> value = text_setting(project, configuration, setting);
        for (const ObjectId& from_project : inherited) {
            if (value) break;
            if (project.text_field(from_project, "name") == name) value = text_setting(project, from_project, setting);
        }
        if (value) values.push_back({name, *value});
    }
    return values;
}

std::string values_where(const std::vector<ConfigurationValue>& values,
                         const std::function<bool(const std::string&)>& picked) {
    std::string listed;
    for (const ConfigurationValue& value : values) {
        if (!picked(value.value)) continue;
        if (!listed.empty()) listed += ", ";
        listed += value.value + " in " + value.configuration;
    }
    return listed;
}

std::vector<std::string> configurations_where(const XcodeProject& project, const ObjectId& target,
                                              std::string_view setting,
                                              const std::function<bool(const SettingValue&)>& picked) {
    std::vector<std::string> found;
    const auto look_in = [&](const std::vector<ObjectId>& configurations, std::string_view owner) {
        for (const ObjectId& configuration : configurations) {
            const std::optional<SettingValue> value = project.read_setting(configuration, setting);
            if (value && picked(*value)) {
                found.push_back(project.text_field(configuration, "name") + " (" + std::string(owner) + ")");
            }
        }
    };
    look_in(project.target_configurations(target), "target");
    look_in(project.project_configurations(), "project");
    return found;
}

std::vector<std::string> configurations_setting(const XcodeProject& project, const ObjectId& target,
                                                std::string_view setting, std::string_view value) {
    return configurations_where(project, target, setting, [&](const SettingValue& held) {
        const auto* text = std::get_if<std::string>(&held);
        return text != nullptr && *text == value;
    });
}

}  // namespace sdkwire
