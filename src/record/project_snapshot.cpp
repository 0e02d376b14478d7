#include "record/project_snapshot.h"

#include <unordered_map>

#include "platform/diagnostics/error.h"

namespace sdkwire {

ProjectSnapshot snapshot_of(const XcodeProject& project) {
    ProjectSnapshot snapshot;
    snapshot.objects = project.object_summaries();
    // Targets and the project name their configuration lists; a list names its configurations.
    std::unordered_map<std::string, std::optional<std::string>> owners;
    for (const ObjectSummary& object : snapshot.objects) {
        if (object.isa != "PBXProject" && !object.isa.ends_with("Target")) continue;
        const std::string list = project.text_field(object.id, "buildConfigurationList");
        for (const std::string& configuration : project.list_field(list, "buildConfigurations")) {
            owners[configuration] = object.isa == "PBXProject" ? std::nullopt : std::optional<std::string>(object.name);
        }
    }
    for (const ObjectSummary& object : snapshot.objects) {
        if (object.isa != "XCBuildConfiguration") continue;
        ConfigurationSnapshot configuration{object.id, object.name, std::nullopt, {}};
        if (const auto owner = owners.find(object.id); owner != owners.end()) configuration.target = owner->second;
        for (std::string& name : project.setting_names(object.id)) {
            try {
                if (auto value = project.read_setting(object.id, name))
                    configuration.settings.emplace_back(std::move(name), std::move(*value));
            } catch (const Error&) {
                // Neither a text nor a list of texts: no run writes such a setting.
            }
        }
        snapshot.configurations.push_back(std::move(configuration));
    }
    return snapshot;
}

}  // namespace sdkwire
