#include "platform/binary_plist_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sdkwire {
namespace {

std::string big_endian(std::uint64_t value, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[size - 1 - i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A binary property list of these objects, with one-byte offsets unless the trailer says otherwise.
std::string binary_form(const std::vector<std::string>& objects, std::uint64_t claimed_count = 0,
                        char offset_size = 1) {
    std::string bytes = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(bytes.size());
        bytes += object;
    }
    const std::uint64_t table = bytes.size();
    for (const auto offset : offsets) bytes += big_endian(offset, static_cast<std::size_t>(offset_size > 8 ? 1 : offset_size));
    bytes += std::string(6, '\0') + offset_size + '\x01';
    bytes += big_endian(claimed_count != 0 ? claimed_count : objects.size(), 8) + big_endian(0, 8) + big_endian(table, 8);
    return bytes;
}

std::string ascii(const std::string& text) { return char(0x50 | text.size()) + text; }

TEST(BinaryPlistTexts, FindsANulInAsciiAndUtf16TextsOfEveryLength) {
    struct Case {
        std::string object;
        bool holds_nul;
    };
    const std::vector<Case> cases = {
        {ascii("plain"), false},
        {ascii(std::string("a\0b", 3)), true},
        {std::string("\x62\x00\x61\x00\x00", 5), true},    // UTF-16 "a", then U+0000
        {std::string("\x62\x01\x00\x00\x61", 5), false},   // UTF-16 U+0100 and U+0061: zero bytes, no NUL
        {"\x5F\x10\x11" + std::string(16, 'x') + '\0', true},  // a length of its own, past fifteen
        {"\x5F\x10\x11" + std::string(17, 'x'), false},
        {"\x10\x00", false},  // an integer
    };
    for (const Case& c : cases) EXPECT_EQ(binary_texts_hold_nul(binary_form({c.object})), c.holds_nul) << c.object;
}

TEST(BinaryPlistTexts, PassesOverWhatDoesNotFitTheBytesAndReadsNothingBeyondThem) {
    const std::string nul = std::string(1, '\0');
    struct Case {
        std::string bytes;
        bool holds_nul;
    };
    const std::vector<Case> cases = {
        {binary_form({"\x5F\x13" + big_endian(1ULL << 40, 8) + "a" + nul}), false},  // longer than the bytes
        {binary_form({ascii("a" + nul)}, 1ULL << 62), true},  // a count past the bytes is cut to them
        {binary_form({ascii("a" + nul)}, 0, '\0'), false},   // offsets of no size
        {binary_form({ascii("a" + nul)}, 0, '\x09'), false}, // offsets wider than 64 bits
        {"bplist00", false},
    };
    for (const Case& c : cases) EXPECT_EQ(binary_texts_hold_nul(c.bytes), c.holds_nul);
}

}  // namespace
}  // namespace sdkwire
