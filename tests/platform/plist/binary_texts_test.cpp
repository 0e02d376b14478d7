#include "platform/plist/binary_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/plist/plist_test_forms.h"

namespace sdkwire {
namespace {

using testing::big_endian;
using testing::binary_plist;

std::string ascii(const std::string& text) { return char(0x50 | text.size()) + text; }

TEST(BinaryPlistTexts, FindsANulInAsciiAndUtf16TextsOfEveryLength) {
    struct Case {
        std::string object;
        bool holds_nul;
    };
    const std::vector<Case> cases = {
        {ascii("plain"), false},
        {ascii(std::string("a\0b", 3)), true},
        {std::string("\x62\x00\x61\x00\x00", 5), true},        // UTF-16 "a", then U+0000
        {std::string("\x62\x01\x00\x00\x61", 5), false},       // UTF-16 U+0100 and U+0061: zero bytes, no NUL
        {"\x5F\x10\x11" + std::string(16, 'x') + '\0', true},  // a length of its own, past fifteen
        {"\x5F\x10\x11" + std::string(17, 'x'), false},
        {"\x10\x00", false},  // an integer
    };
    for (const Case& c : cases) EXPECT_EQ(binary_texts_hold_nul(binary_plist({c.object})), c.holds_nul) << c.object;
}

TEST(BinaryPlistTexts, PassesOverWhatDoesNotFitTheBytesAndReadsNothingBeyondThem) {
    const std::string nul = std::string(1, '\0');
    struct Case {
        std::string bytes;
        bool holds_nul;
    };
    const std::vector<Case> cases = {
        {binary_plist({"\x5F\x13" + big_endian(1ULL << 40, 8) + "a" + nul}), false},  // longer than the bytes
        {binary_plist({ascii("a" + nul)}, 4, 1ULL << 62), true},  // a count past the bytes is cut to them
        {binary_plist({ascii("a" + nul)}, '\0'), false},          // offsets of no size
        {binary_plist({ascii("a" + nul)}, '\x09'), false},        // offsets wider than 64 bits
        {"bplist00", false},
    };
    for (const Case& c : cases) EXPECT_EQ(binary_texts_hold_nul(c.bytes), c.holds_nul);
}

}  // namespace
}  // namespace sdkwire
