#include "platform/macho/binary_linkage.h"

#include <gtest/gtest.h>

#include "support/machine_words.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sdkwire {
namespace {

std::string word(std::uint32_t value, bool big_endian) { return testing::machine_word(value, big_endian); }

// A Mach-O header: magic, CPU type, CPU subtype, file type, then padding as a header has.
std::string thin(std::uint32_t magic, std::uint32_t file_type, bool big_endian) {
    return word(magic, big_endian) + word(0x0100000c, big_endian) + word(0, big_endian) + word(file_type, big_endian) +
           std::string(16, '\0');
}

// A universal header whose first architecture starts at `offset`, followed by `slice` there.
std::string universal(bool wide, std::uint32_t offset, const std::string& slice) {
    std::string bytes =
        word(wide ? 0xcafebabf : 0xcafebabe, true) + word(2, true) + word(0x0100000c, true) + word(0, true);
    if (wide) {
        bytes += word(0, true) + word(offset, true) + std::string(16, '\0');
    } else {
        bytes += word(offset, true) + std::string(8, '\0');
    }
    if (bytes.size() < offset) bytes.resize(offset, '\0');
    return bytes + slice;
}

TEST(BinaryLinkage, HeadersOfEveryFormTellTheLinkage) {
    constexpr std::uint32_t dylib = 6;
    constexpr std::uint32_t object = 1;
    constexpr std::uint32_t executable = 2;
    const struct {
        const char* name;
        std::string bytes;
        Linkage expected;
    } cases[] = {
        {"64-bit dylib, little-endian", thin(0xfeedfacf, dylib, false), Linkage::dynamic},
        {"64-bit dylib, big-endian", thin(0xfeedfacf, dylib, true), Linkage::dynamic},
        {"32-bit dylib, little-endian", thin(0xfeedface, dylib, false), Linkage::dynamic},
        {"32-bit object, big-endian", thin(0xfeedface, object, true), Linkage::static_library},
        {"64-bit object, little-endian", thin(0xfeedfacf, object, false), Linkage::static_library},
        {"executable", thin(0xfeedfacf, executable, false), Linkage::unknown},
        {"archive", "!<arch>\n__.SYMDEF SORTED", Linkage::static_library},
        {"universal dylib", universal(false, 4096, thin(0xfeedfacf, dylib, false)), Linkage::dynamic},
        {"universal of 64 bits, archive", universal(true, 64, "!<arch>\nx"), Linkage::static_library},
        {"universal whose slice lies beyond the bytes", universal(false, 4096, ""), Linkage::unknown},
        {"header cut short", thin(0xfeedfacf, dylib, false).substr(0, 14), Linkage::unknown},
        {"empty", "", Linkage::unknown},
        {"text", "#!/bin/sh\necho\n", Linkage::unknown},
        {"Java class (the universal magic with a huge count)",
         word(0xcafebabe, true) + word(0x0034, true) + std::string(40, '\0'), Linkage::unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(linkage_of(c.bytes), c.expected) << c.name;
}

TEST(BinaryLinkage, TheFirstArchitectureOffsetLetsACallerReadFarEnough) {
    const std::string head = universal(true, 16384, "");
    EXPECT_EQ(first_architecture_offset(head.substr(0, 40)), 16384u);
    EXPECT_EQ(first_architecture_offset(thin(0xfeedfacf, 6, false)), std::nullopt);
    EXPECT_EQ(first_architecture_offset(head.substr(0, 12)), std::nullopt);
}

}  // namespace
}  // namespace sdkwire
