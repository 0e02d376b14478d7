#include "platform/macho/minimum_ios.h"

#include "platform/macho/binary_linkage.h"
#include "platform/macho/header_magic.h"
#include "platform/macho/words.h"

namespace sdkwire {
namespace {

constexpr std::uint32_t version_min_iphoneos = 0x25;  // LC_VERSION_MIN_IPHONEOS
constexpr std::uint32_t build_version = 0x32;         // LC_BUILD_VERSION
constexpr std::uint32_t platform_ios = 2;             // PLATFORM_IOS: devices, not the simulator
constexpr std::uint64_t header_32_size = 28;
constexpr std::uint64_t header_64_size = 32;

struct ThinHeader {
    std::uint64_t start = 0;     // where the header stands in the bytes
    std::uint64_t commands = 0;  // where its load commands start
    std::uint32_t count = 0;     // ncmds
    std::uint32_t size = 0;      // sizeofcmds
    bool big_endian = false;
};

std::optional<ThinHeader> thin_header(std::string_view bytes) {
    std::uint64_t start = 0;
    if (const auto offset = first_architecture_offset(bytes)) {
        if (*offset < 8) return std::nullopt;
        start = *offset;
    }
    const auto magic = word_at(bytes, start, true);
    if (!magic) return std::nullopt;
    ThinHeader header;
    header.start = start;
    std::uint32_t in_order = *magic;
    if (in_order != thin_32_magic && in_order != thin_64_magic) {
        const auto swapped = word_at(bytes, start, false);
        if (!swapped || (*swapped != thin_32_magic && *swapped != thin_64_magic)) return std::nullopt;
        in_order = *swapped;
    } else {
        header.big_endian = true;
    }
    header.commands = start + (in_order == thin_64_magic ? header_64_size : header_32_size);
    const auto count = word_at(bytes, start + 16, header.big_endian);
    const auto size = word_at(bytes, start + 20, header.big_endian);
    if (!count || !size || header.commands > bytes.size()) return std::nullopt;
    header.count = *count;
    header.size = *size;
    return header;
}

std::string version_text(std::uint32_t packed) {
    // xxxx.yy.zz in nibbles: the patch is left out where it is zero, as the system writes it.
    std::string text = std::to_string(packed >> 16);
    text += '.';
    text += std::to_string((packed >> 8) & 0xff);
    if ((packed & 0xff) != 0) {
        text += '.';
        text += std::to_string(packed & 0xff);
    }
    return text;
}

}  // namespace

std::optional<std::uint64_t> load_commands_end(std::string_view bytes) {
    const std::optional<ThinHeader> header = thin_header(bytes);
    if (!header) return std::nullopt;
    return header->commands + header->size;
}

std::optional<std::string> minimum_ios_version(std::string_view bytes) {
    const std::optional<ThinHeader> header = thin_header(bytes);
    if (!header) return std::nullopt;
    const std::uint64_t end = header->commands + header->size;
    // Commands read in part could tell another story than all of them.
    if (end > bytes.size()) return std::nullopt;
    std::optional<std::uint32_t> from_version_min;
    std::uint64_t offset = header->commands;
    for (std::uint32_t index = 0; index < header->count; ++index) {
        const auto command = word_at(bytes, offset, header->big_endian);
        const auto command_size = word_at(bytes, offset + 4, header->big_endian);
        // A command must hold its own two words and stay within the commands the header counts.
        if (!command || !command_size || *command_size < 8 || offset + *command_size > end) break;
        if (*command == build_version && *command_size >= 24) {
            const auto platform = word_at(bytes, offset + 8, header->big_endian);
            const auto minimum = word_at(bytes, offset + 12, header->big_endian);
            if (platform && minimum && *platform == platform_ios) return version_text(*minimum);
        } else if (*command == version_min_iphoneos && *command_size >= 16 && !from_version_min) {
            from_version_min = word_at(bytes, offset + 8, header->big_endian);
        }
        offset += *command_size;
    }
    if (from_version_min) return version_text(*from_version_min);
    return std::nullopt;
}

}  // namespace sdkwire
