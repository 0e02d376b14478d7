#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/text_position.h"

namespace sdkwire {

// Source files are UTF-8 text handled with LF line ends only: CR LF and a lone CR are read as LF,
// so every file comes back with LF line ends once it is written.

// Where the bytes first stop being well-formed UTF-8, if anywhere.
std::optional<TextPosition> first_invalid_utf8(std::string_view bytes);

// The text with every CR LF pair and every lone CR turned into LF.
std::string with_lf_line_ends(std::string_view text);

// Reads a whole source file. A file that is not valid UTF-8 stops the run with an error naming it.
std::string read_source_text(const std::string& path);

// Replaces a whole source file with `text`, which already has LF line ends.
void write_source_text(const std::string& path, std::string_view text);

}  // namespace sdkwire
