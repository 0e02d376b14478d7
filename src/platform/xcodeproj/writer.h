#pragma once

#include <string>
#include <vector>

#include "platform/xcodeproj/model.h"

namespace sdkwire::pbx {

// The whole project file as Xcode lays it out: sections by isa, objects by id, keys in order,
// comments derived from the objects, every text quoted and escaped so that no value can change
// the structure.
std::string write_project(const ProjectModel& model);
// The same into `out`, replacing what it held. A buffer that already has room keeps it: saves
// write into the buffer of the text last read or written, of about the same length.
void write_project(const ProjectModel& model, std::string& out);

// The live objects in the order they are written: by isa, then by id (byte order).
std::vector<ObjectIndex> objects_in_writing_order(const ProjectModel& model);
// Whether the first object is written before the second.
bool written_before(const ProjectModel& model, ObjectIndex left, ObjectIndex right);

// Where the objects table stands among the top-level fields: the number of fields before it.
std::size_t objects_table_place(const ProjectModel& model);

// Appends a text as it is written in the file: bare where Xcode leaves it bare, else quoted.
void append_text(std::string& out, std::string_view text);

}  // namespace sdkwire::pbx
