/*
 * Finds a line and column by walking the text from its start, so each call costs time in
 * proportion to the offset.
 */
#include "platform/text/text_position.h"

namespace sdkwire {

TextPosition position_of(std::string_view text, std::size_t offset) {
    if (offset > text.size()) offset = text.size();
    TextPosition position;
    for (std::size_t at = 0; at < offset; ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        // In "a\r\nb" the CR is passed over and the LF after it ends the line, so the pair counts
        // once.
        const bool line_end = byte == '\n' || (byte == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'));
        if (line_end) {
            ++position.line;
            position.column = 1;
        } else if (byte != '\r' && (byte & 0xC0) != 0x80) {
            ++position.column;
        }
    }
    return position;
}

}  // namespace sdkwire
