#include "platform/xcodeproj/writer.h"

#include "platform/xcodeproj/canonical_writer.h"
#include "platform/xcodeproj/preserving_writer.h"

namespace sdkwire::pbx {

std::string write_project(const ProjectModel& model) {
    std::string out;
    write_project(model, out);
    return out;
}

void write_project(const ProjectModel& model, std::string& out) {
    out.clear();
    // The text is about as long as the one the model was read from; room for a little more than
    // that spares the growth steps, each a copy of all written so far. A buffer with that room
    // already (the one the file was read into, or written before) is kept as it is.
    out.reserve(model.read_size + model.read_size / 8 + 4096);
    if (!model.source.view().empty() && write_preserving(model, out)) return;
    out.clear();
    CanonicalWriter(model, out).write_project();
}

}  // namespace sdkwire::pbx
