#pragma once

#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace sdkwire::testing {

// How often `needle` stands in the text, overlapping occurrences included.
inline std::size_t count_of(std::string_view text, std::string_view needle) {
    std::size_t count = 0;
    for (auto at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}

// Whether python3 runs here: the independent reference readers need it.
inline bool python_available() { return std::system("python3 -c pass > /dev/null 2>&1") == 0; }

}  // namespace sdkwire::testing
