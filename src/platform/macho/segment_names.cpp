#include "platform/macho/segment_names.h"

#include <algorithm>
#include <optional>

#include "platform/macho/header_magic.h"
#include "platform/macho/words.h"

namespace sdkwire {
namespace {

constexpr std::uint32_t segment_32 = 0x1;   // LC_SEGMENT
constexpr std::uint32_t segment_64 = 0x19;  // LC_SEGMENT_64
constexpr std::uint64_t header_32_size = 28;
constexpr std::uint64_t header_64_size = 32;
constexpr std::uint64_t universal_entry_32 = 20;  // fat_arch
constexpr std::uint64_t universal_entry_64 = 32;  // fat_arch_64
constexpr std::uint64_t segment_name_size = 16;

struct UniversalHeader {
    std::uint32_t count = 0;
    std::uint64_t entry_size = 0;
};

std::optional<UniversalHeader> universal_header(std::string_view bytes) {
    const auto magic = word_at(bytes, 0, true);
    if (!magic || (*magic != universal_32_magic && *magic != universal_64_magic)) return std::nullopt;
    const auto count = word_at(bytes, 4, true);
    if (!count || *count == 0 || *count > most_architectures) return std::nullopt;
    return UniversalHeader{*count, *magic == universal_32_magic ? universal_entry_32 : universal_entry_64};
}

}  // namespace

std::vector<std::uint64_t> architecture_offsets(std::string_view bytes) {
    const std::optional<UniversalHeader> header = universal_header(bytes);
    if (!header) return {0};
    std::vector<std::uint64_t> offsets;
    for (std::uint32_t index = 0; index < header->count; ++index) {
        // Each entry: cputype, cpusubtype, then the offset (32 bits, or 64 in fat_arch_64).
        const std::uint64_t entry = 8 + index * header->entry_size;
        std::optional<std::uint64_t> offset;
        if (header->entry_size == universal_entry_32) {
            if (const auto low = word_at(bytes, entry + 8, true)) offset = *low;
        } else {
            const auto high = word_at(bytes, entry + 8, true);
            const auto low = word_at(bytes, entry + 12, true);
            if (high && low) offset = (std::uint64_t{*high} << 32) | *low;
        }
        if (!offset) break;
        // A slice that starts inside the universal header is no slice.
        if (*offset >= 8) offsets.push_back(*offset);
    }
    return offsets;
}

std::vector<std::string> segment_names(std::string_view bytes) {
    const auto magic = word_at(bytes, 0, true);
    if (!magic) return {};
    bool big_endian = true;
    std::uint32_t in_order = *magic;
    if (in_order != thin_32_magic && in_order != thin_64_magic) {
        in_order = word_at(bytes, 0, false).value_or(0);
        if (in_order != thin_32_magic && in_order != thin_64_magic) return {};
        big_endian = false;
    }
    const auto count = word_at(bytes, 16, big_endian);
    const auto size = word_at(bytes, 20, big_endian);
    if (!count || !size) return {};
    const std::uint64_t commands = in_order == thin_64_magic ? header_64_size : header_32_size;
    const std::uint64_t end = std::min<std::uint64_t>(commands + *size, bytes.size());
    std::vector<std::string> names;
    std::uint64_t offset = commands;
    for (std::uint32_t index = 0; index < *count; ++index) {
        const auto command = word_at(bytes, offset, big_endian);
        const auto command_size = word_at(bytes, offset + 4, big_endian);
        if (!command || !command_size || *command_size < 8 || offset + *command_size > end) break;
        if ((*command == segment_32 || *command == segment_64) && *command_size >= 8 + segment_name_size) {
            std::string_view name = bytes.substr(static_cast<std::size_t>(offset + 8), segment_name_size);
            name = name.substr(0, name.find('\0'));
            names.emplace_back(name);
        }
        offset += *command_size;
    }
    return names;
}

}  // namespace sdkwire
