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

std::vector<std::string> configurations_setting(const XcodeProject& project, const ObjectId& target,
                                                std::string_view setting, std::string_view value) {
    std::vector<std::string> found;
    const auto look_in = [&](const std::vector<ObjectId>& configurations, std::string_view owner) {
        for (const ObjectId& configuration : configurations) {
            if (text_setting(project, configuration, setting) == value) {
                found.push_back(project.text_field(configuration, "name") + " (" + std::string(owner) + ")");
            }
        }
    };
    look_in(project.target_configurations(target), "target");
    look_in(project.project_configurations(), "project");
    return found;
}

}  // namespace sdkwire
