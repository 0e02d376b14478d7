#include "platform/macho/segment_names.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/macho_bytes.h"
#include "support/machine_words.h"

namespace sdkwire {
namespace {

using testing::MachOShape;
using testing::thin_macho;
using testing::universal_macho;
using Names = std::vector<std::string>;

TEST(SegmentNames, EveryFormOfHeaderGivesItsSegmentsInOrder) {
    const Names with_bitcode = {"__TEXT", "__DATA", "__LLVM", "__LINKEDIT"};
    const std::string wide = thin_macho({.segments = with_bitcode});
    const struct {
        const char* name;
        std::string bytes;
        Names expected;
    } cases[] = {
        {"64 bits, little-endian", wide, with_bitcode},
        {"32 bits, big-endian", thin_macho({.segments = {"__TEXT", "__LLVM"}, .wide = false, .big_endian = true}),
         {"__TEXT", "__LLVM"}},
        {"a name that fills all sixteen bytes", thin_macho({.segments = {"__ABCDEFGHIJKLMN"}}), {"__ABCDEFGHIJKLMN"}},
        {"no segments", thin_macho({}), {}},
        {"commands cut short: those whole are read", wide.substr(0, 32 + 72 + 72 + 10), {"__TEXT", "__DATA"}},
        {"a universal binary is no thin one", universal_macho({{4096, wide}}), {}},
        {"an archive", "!<arch>\n", {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(segment_names(c.bytes), c.expected) << c.name;
}

TEST(SegmentNames, EachArchitectureOfAUniversalBinaryIsFoundWhereItStarts) {
    const std::string x86_64 = thin_macho({.segments = {"__TEXT"}});
    const std::string arm64 = thin_macho({.segments = {"__TEXT", "__LLVM"}});
    // Vendors' binaries often list the device architecture last, far into the file.
    const std::string fat = universal_macho({{16384, x86_64}, {3 << 20, arm64}});
    ASSERT_EQ(architecture_offsets(fat), (std::vector<std::uint64_t>{16384, 3 << 20}));
    EXPECT_EQ(segment_names(std::string_view(fat).substr(3 << 20)), (Names{"__TEXT", "__LLVM"}));

    std::string wide_entries = testing::machine_word(0xcafebabf, true) + testing::machine_word(1, true) +
                               testing::machine_word(0x0100000c, true) + testing::machine_word(0, true) +
                               testing::machine_word(1, true) + testing::machine_word(0, true);
    EXPECT_EQ(architecture_offsets(wide_entries), (std::vector<std::uint64_t>{std::uint64_t{1} << 32}));
    EXPECT_EQ(architecture_offsets(x86_64), (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(architecture_offsets(fat.substr(0, 8 + 20 + 10)), (std::vector<std::uint64_t>{16384}))
        << "an entry cut short is left out";
}

}  // namespace
}  // namespace sdkwire
