#pragma once

#include <string>
#include <string_view>

namespace sdkwire {

// A text as a one-line message shows what the user gave: each control character as "?", so that
// the message stays one line and shows where such a character stood.
std::string shown_on_one_line(std::string_view text);

}  // namespace sdkwire
