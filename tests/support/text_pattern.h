#pragma once

#include <string_view>

namespace sdkwire::testing {

// Whether the text is the pattern, each "…" of which stands for any text (a path, a number).
bool matches(std::string_view text, std::string_view pattern);

}  // namespace sdkwire::testing
