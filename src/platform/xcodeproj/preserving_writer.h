#pragma once

#include <string>

#include "platform/xcodeproj/model.h"

namespace sdkwire::pbx {

// Writes a model read from a text back as that text, but for what the edits changed, into `out`:
// - an object no edit reached keeps its bytes, the generator's comments included;
// - an object removed goes with its line;
// - an object added goes into its section at its place by id, or a new section at its place in
//   isa order, as Xcode writes it;
// - within an object an edit reached, an entry or list item that holds what it held keeps its
//   line; a changed entry is written anew in place, a new entry where Xcode would put it, a new
//   list item after the items kept, each as Xcode writes it. An object the edits left as it was
//   keeps its bytes; one written on a single line is written anew whole.
// False, with `out` unspecified, when the model holds no object read from its text; the caller
// then writes the project whole.
bool write_preserving(const ProjectModel& model, std::string& out);

// The same written over the model's own text, where it stands (no second buffer of its size),
// after which the model is as if read from the text written: its objects' places moved, no
// object changed. Nothing is done when no edit reached the model. False, and nothing done, as
// write_preserving gives false.
bool write_in_place(ProjectModel& model);

}  // namespace sdkwire::pbx
