#include "platform/macho/minimum_ios.h"

#include <gtest/gtest.h>

#include "support/machine_words.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sdkwire {
namespace {

std::string word(std::uint32_t value, bool big_endian) { return testing::machine_word(value, big_endian); }

struct Command {
    std::uint32_t cmd;
    std::vector<std::uint32_t> words;  // after cmd and cmdsize
};

constexpr std::uint32_t build_version = 0x32;
constexpr std::uint32_t version_min_iphoneos = 0x25;
constexpr std::uint32_t segment_64 = 0x19;
constexpr std::uint32_t ios = 2;
constexpr std::uint32_t ios_simulator = 7;

constexpr std::uint32_t packed(std::uint32_t major, std::uint32_t minor, std::uint32_t patch = 0) {
    return (major << 16) | (minor << 8) | patch;
}

// A thin dylib of 64 or 32 bits holding the commands given.
std::string dylib(const std::vector<Command>& commands, bool wide = true, bool big_endian = false) {
    std::string body;
    for (const Command& command : commands) {
        body += word(command.cmd, big_endian) + word(static_cast<std::uint32_t>(8 + 4 * command.words.size()), big_endian);
        for (const std::uint32_t value : command.words) body += word(value, big_endian);
    }
    std::string header = word(wide ? 0xfeedfacf : 0xfeedface, big_endian) + word(0x0100000c, big_endian) +
                         word(0, big_endian) + word(6, big_endian) +
                         word(static_cast<std::uint32_t>(commands.size()), big_endian) +
                         word(static_cast<std::uint32_t>(body.size()), big_endian) + word(0, big_endian);
    if (wide) header += word(0, big_endian);
    return header + body;
}

std::string universal(std::uint32_t offset, const std::string& slice) {
    std::string bytes = word(0xcafebabe, true) + word(1, true) + word(0x0100000c, true) + word(0, true) +
                        word(offset, true) + word(static_cast<std::uint32_t>(slice.size()), true) + word(14, true);
    bytes.resize(offset, '\0');
    return bytes + slice;
}

TEST(MinimumIos, TheLoadCommandsOfEveryFormTellTheOldestIosABinaryRunsOn) {
    const Command segment{segment_64, std::vector<std::uint32_t>(16, 0)};
    const struct {
        const char* name;
        std::string bytes;
        std::optional<std::string> expected;
    } cases[] = {
        {"build version for iOS", dylib({segment, {build_version, {ios, packed(15, 0), packed(17, 0), 0}}}), "15.0"},
        {"with a patch number", dylib({{build_version, {ios, packed(12, 4, 1), packed(17, 0), 0}}}), "12.4.1"},
        {"32 bits, big-endian", dylib({{build_version, {ios, packed(9, 0), packed(17, 0), 0}}}, false, true), "9.0"},
        {"the older command", dylib({{version_min_iphoneos, {packed(11, 0), packed(16, 0)}}}), "11.0"},
        {"build version wins over the older command",
         dylib({{version_min_iphoneos, {packed(11, 0), packed(16, 0)}}, {build_version, {ios, packed(13, 0), 0, 0}}}),
         "13.0"},
        {"a simulator build tells nothing", dylib({{build_version, {ios_simulator, packed(15, 0), 0, 0}}}),
         std::nullopt},
        {"no such command", dylib({segment}), std::nullopt},
        {"universal: the first architecture speaks",
         universal(4096, dylib({{build_version, {ios, packed(14, 0), 0, 0}}})), "14.0"},
        {"a command whose size is too small", dylib({{build_version, {}}}), std::nullopt},
        {"commands cut short", dylib({{build_version, {ios, packed(15, 0), 0, 0}}}).substr(0, 40), std::nullopt},
        {"an archive", "!<arch>\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(minimum_ios_version(c.bytes), c.expected) << c.name;
}

TEST(MinimumIos, TheEndOfTheLoadCommandsTellsHowMuchToRead) {
    const std::string thin = dylib({{build_version, {ios, packed(15, 0), 0, 0}}});
    EXPECT_EQ(load_commands_end(thin), thin.size());
    EXPECT_EQ(load_commands_end(universal(4096, thin)), 4096 + thin.size());
    EXPECT_EQ(load_commands_end(thin.substr(0, 20)), std::nullopt);
    EXPECT_EQ(load_commands_end("not a binary"), std::nullopt);
}

}  // namespace
}  // namespace sdkwire
