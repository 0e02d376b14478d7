#pragma once

#include <string_view>
#include <vector>

#include "platform/xcodeproj/model.h"

namespace sdkwire::pbx {

// The objects that a list field of an object names, in list order; names of no live object and
// items that are not texts are passed over.
std::vector<ObjectIndex> listed_objects(const ProjectModel& model, ObjectIndex index, std::string_view key);

// The target of that name among the project's targets; Error naming the project file when
// there is none.
ObjectIndex required_target(const ProjectModel& model, std::string_view name);

// The target's build configurations, in the order of its configuration list.
std::vector<ObjectIndex> configurations_of(const ProjectModel& model, ObjectIndex target);

}  // namespace sdkwire::pbx
