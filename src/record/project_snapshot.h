#pragma once

// What a record of a run keeps of the project at one point of the run: its objects, and the build
// settings of each build configuration with the target that owns it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire {

struct ConfigurationSnapshot {
    ObjectId id;
    std::string name;
    std::optional<std::string> target;  // nothing for the project's own configurations
    // Settings that hold a text or a list of texts, the only kinds a run writes, in written order.
    std::vector<std::pair<std::string, SettingValue>> settings;
};

struct ProjectSnapshot {
    std::vector<ObjectSummary> objects;
    std::vector<ConfigurationSnapshot> configurations;
};

ProjectSnapshot snapshot_of(const XcodeProject& project);

}  // namespace sdkwire
