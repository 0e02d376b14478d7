#pragma once

// The parts of a build setting's text, split as the build system splits it. One rule for every
// caller (the removal of a search path, the test whether a setting holds an entry, the merge of
// the runpath):
//
// - parts are separated by runs of blanks: space, tab, line feed, carriage return;
// - a double or a single quote opens a quoted stretch that the same quote closes, and blanks
//   inside it do not separate; a quote left open runs to the end of the text;
// - a backslash takes the character after it as it is, so an escaped blank or quote does not
//   separate or open anything;
// - quotes and backslashes stay in the part: a part is compared as it is written.

#include <string>
#include <string_view>
#include <vector>

namespace sdkwire::pbx {

bool is_setting_blank(char c);

// The parts of the text, in order.
std::vector<std::string_view> setting_parts(std::string_view text);

// Whether one of the text's parts is exactly `part`.
bool has_setting_part(std::string_view text, std::string_view part);

// The text without each part equal to `part`; the rest keeps its spacing. A dropped part takes
// the blanks before it along; a dropped first part, the blanks after it.
std::string without_setting_part(std::string_view text, std::string_view part);

}  // namespace sdkwire::pbx
