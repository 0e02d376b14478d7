#include "platform/text/source_text.h"

#include <gtest/gtest.h>

#include "platform/diagnostics/error.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

using testing::read_whole_file;
using testing::TemporaryFolder;
using testing::write_whole_file;
using namespace std::string_literals;

TEST(SourceText, ReadsEveryLineEndAsLf) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"a\r\nb\r\n", "a\nb\n"},
        {"a\rb\r", "a\nb\n"},
        {"a\r\r\nb", "a\n\nb"},
        {"a\n\rb", "a\n\nb"},
        {"\r\n\r\n", "\n\n"},
        {"no line end", "no line end"},
        {"", ""},
        // Byte order mark, NUL and multi-byte characters pass unchanged.
        {"\xef\xbb\xbf#import\r\n\0x \u4e2d\r"s, "\xef\xbb\xbf#import\n\0x \u4e2d\n"s},
    };
    TemporaryFolder folder;
    const std::string path = (folder.path() / "AppDelegate.mm").string();
    for (const auto& c : cases) {
        EXPECT_EQ(with_lf_line_ends(c.bytes), c.text);
        write_whole_file(path, c.bytes);
        EXPECT_EQ(read_source_text(path), c.text);
    }
}

TEST(SourceText, RefusesMalformedUtf8NamingTheFileAndPlace) {
    const struct {
        const char* bytes;
        std::size_t line;
        std::size_t column;
    } cases[] = {
        {"\xff", 1, 1},
        {"ab\xc3", 1, 3},                            // cut short at the end
        {"a\n\u00e9\xc3(", 2, 2},                    // a lead byte not followed by a continuation
        {"a\r\nb\rc\x80", 3, 2},                     // stray continuation; CR LF and lone CR end lines
        {"\xc0\xaf", 1, 1},                          // overlong "/"
        {"\xe0\x80\xaf", 1, 1},                      // overlong, three bytes
        {"x\xed\xa0\x80", 1, 2},                     // surrogate
        {"\xf4\x90\x80\x80", 1, 1},                  // past U+10FFFF
        {"\u4e2d\u6587\xf8\x88\x80\x80\x80", 1, 3},  // five-byte form
        // Past whole words of ASCII, and after a character that straddles two words.
        {"// !$*UTF8*$!\n{\n\tkey = \xff;", 3, 8},
        {"0123456\u00e989abcdefghij\x80", 1, 21},
    };
    TemporaryFolder folder;
    const std::string path = (folder.path() / "AppDelegate.h").string();
    for (const auto& c : cases) {
        const auto position = first_invalid_utf8(c.bytes);
        ASSERT_TRUE(position) << c.bytes;
        EXPECT_EQ(position->line, c.line) << c.bytes;
        EXPECT_EQ(position->column, c.column) << c.bytes;

        write_whole_file(path, c.bytes);
        try {
            (void)read_source_text(path);
            ADD_FAILURE() << "no error for " << c.bytes;
        } catch (const Error& error) {
            EXPECT_EQ(error.file(), path);
            EXPECT_EQ(error.message(), "not valid UTF-8");
            EXPECT_EQ(error.line(), c.line);
            EXPECT_EQ(error.column(), c.column);
        }
        EXPECT_EQ(read_whole_file(path), c.bytes);
    }
}

TEST(SourceText, AcceptsEveryWellFormedCharacter) {
    for (const char* bytes :
         {"\x7f", "\xc2\x80", "\xdf\xbf", "\xe0\xa0\x80", "\xed\x9f\xbf", "\xee\x80\x80", "\xef\xbf\xbf",
          "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf", "0123456\u00e989abcdefghij\u4e2d\U0001F600 and ASCII to the end"}) {
        EXPECT_FALSE(first_invalid_utf8(bytes)) << bytes;
    }
}

TEST(SourceText, AMissingFileIsAnErrorNamingIt) {
    TemporaryFolder folder;
    const std::string path = (folder.path() / "AppDelegate.h").string();
    try {
        (void)read_source_text(path);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.file(), path);
    }
}

TEST(SourceText, WritesTheTextAsGiven) {
    TemporaryFolder folder;
    const std::string path = (folder.path() / "AppDelegate.mm").string();
    write_whole_file(path, "old\r\nand longer than the new text\r\n");
    write_source_text(path, "new\n");
    EXPECT_EQ(read_whole_file(path), "new\n");
}

}  // namespace
}  // namespace sdkwire
