#pragma once

#include <cstdint>
#include <string_view>

#include "platform/xcodeproj/model.h"

namespace sdkwire::pbx {

// Reads the text about to be saved and compares its structure (every key, text and nesting, in
// order) with the model. A text that does not read back as the model throws
// Error "internal error: ..." naming the model's path.
void check_reads_back(const ProjectModel& model, std::string_view text);

// A fingerprint of the model's structure as the writer lays it out (every key, text and nesting,
// in order): a text that reads back as a model with the same fingerprint holds that model.
std::uint64_t structure_fingerprint(const ProjectModel& model);

}  // namespace sdkwire::pbx
