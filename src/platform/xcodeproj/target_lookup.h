#pragma once

// Finding things in the project: an object by its id, the targets, and a target's lists (its
// build phases and its build configurations). Every walk of those lists goes through here.

#include <string_view>
#include <vector>

#include "platform/xcodeproj/model.h"

namespace sdkwire::pbx {

// The objects that a list field of an object names, in list order; names of no live object and
// items that are not texts are passed over.
std::vector<ObjectIndex> listed_objects(const ProjectModel& model, ObjectIndex index, std::string_view key);

// The live object of that id; Error naming the project file when there is none.
ObjectIndex required_object(const ProjectModel& model, std::string_view id);

// The project's targets, in the order of its target list.
std::vector<ObjectIndex> targets_of(const ProjectModel& model);

// The target of that name among the project's targets; Error naming the project file when
// there is none.
ObjectIndex required_target(const ProjectModel& model, std::string_view name);

// The target's build phases, in their order.
std::vector<ObjectIndex> build_phases_of(const ProjectModel& model, ObjectIndex target);

// The target's build configurations, in the order of its configuration list.
std::vector<ObjectIndex> configurations_of(const ProjectModel& model, ObjectIndex target);

}  // namespace sdkwire::pbx
