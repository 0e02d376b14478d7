#pragma once

#include <string_view>

#include "platform/xcodeproj/model.h"

namespace sdkwire::pbx {

// Fills an empty model (whose `path` and `project_name` are set) from the text of a project
// file. Bytes that are not UTF-8, and a malformed file, throw Error with the line and column of the fault; so does a file that
// is well-formed but no project: no objects table, an object without isa, a key given twice, a
// rootObject that names no object.
void parse_project(std::string_view text, ProjectModel& model);

}  // namespace sdkwire::pbx
