#include "platform/text/text_position.h"

#include <gtest/gtest.h>

#include <string>

namespace sdkwire {
namespace {

TEST(TextPosition, CountsLinesAtEveryLineEndAndColumnsInCharacters) {
    const struct {
        std::string text;
        std::size_t offset;
        std::size_t line;
        std::size_t column;
    } cases[] = {
        {"abc", 0, 1, 1},      {"abc", 2, 1, 3},
        {"a\nbc", 3, 2, 2},    {"a\r\nbc", 4, 2, 2},        // CR LF is one line end
        {"a\rbc", 3, 2, 2},                                 // so is a lone CR
        {"a\r\r\nb", 4, 3, 1}, {"\u00e9\u4e2dx", 5, 1, 3},  // two characters of five bytes before the offset
        {"ab", 9, 1, 3},                                    // past the end: the end
    };
    for (const auto& c : cases) {
        const TextPosition position = position_of(c.text, c.offset);
        EXPECT_EQ(position.line, c.line) << c.text << " at " << c.offset;
        EXPECT_EQ(position.column, c.column) << c.text << " at " << c.offset;
    }
}

}  // namespace
}  // namespace sdkwire
