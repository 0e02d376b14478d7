#pragma once

#include <cstddef>
#include <string_view>

namespace sdkwire {

// A place in a text as messages give it.
struct TextPosition {
    std::size_t line = 1;    // 1-based, counting LF, CR LF and a lone CR each as one line end
    std::size_t column = 1;  // 1-based, in characters
};

// The position of a byte offset of the text (the end of the text for an offset past it). The
// bytes before the offset are taken for well-formed UTF-8.
TextPosition position_of(std::string_view text, std::size_t offset);

}  // namespace sdkwire
