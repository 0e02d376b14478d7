#pragma once

#include <string>

#include "platform/xcodeproj/model.h"

namespace sdkwire::pbx {

// The project file. A model read from a text writes that text back, but for what the edits
// reached: objects added, removed or changed, and within a changed object the entries and list
// items that differ, which are written as Xcode writes them (preserving_writer.h). A model
// without its text is written whole as Xcode lays it out: sections by isa, objects by id, keys in
// order, comments derived from the objects, every text quoted and escaped so that no value can
// change the structure.
std::string write_project(const ProjectModel& model);
// The same into `out`, replacing what it held. A buffer that already has room keeps it: saves
// write into the buffer of the text last read or written, of about the same length.
void write_project(const ProjectModel& model, std::string& out);

}  // namespace sdkwire::pbx
