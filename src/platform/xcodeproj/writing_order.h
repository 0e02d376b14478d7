#pragma once

// The order and form in which Xcode writes a project's objects, which the writers, the comments
// and the read-back check share.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/xcodeproj/model.h"

namespace sdkwire::pbx {

// Objects Xcode writes on one line.
bool written_on_one_line(std::string_view isa, int object_version);

// The live objects in the order they are written: by isa, then by id (byte order).
std::vector<ObjectIndex> objects_in_writing_order(const ProjectModel& model);
// Whether the first object is written before the second.
bool written_before(const ProjectModel& model, ObjectIndex left, ObjectIndex right);

// Where the objects table stands among the top-level fields: the number of fields before it.
std::size_t objects_table_place(const ProjectModel& model);

}  // namespace sdkwire::pbx
