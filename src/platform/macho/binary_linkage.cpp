#include "platform/macho/binary_linkage.h"

#include "platform/macho/header_magic.h"
#include "platform/macho/words.h"

namespace sdkwire {
namespace {

constexpr std::uint32_t object_file = 1;      // MH_OBJECT
constexpr std::uint32_t dynamic_library = 6;  // MH_DYLIB
constexpr std::string_view archive_magic = "!<arch>\n";

std::uint32_t swapped(std::uint32_t value) {
    return ((value & 0xffu) << 24) | ((value & 0xff00u) << 8) | ((value >> 8) & 0xff00u) | (value >> 24);
}

// The linkage of a thin header or an archive at `offset`.
Linkage thin_linkage(std::string_view bytes, std::uint64_t offset) {
    if (offset <= bytes.size() && bytes.substr(static_cast<std::size_t>(offset)).starts_with(archive_magic)) {
        return Linkage::static_library;
    }
    const auto magic = word_at(bytes, offset, true);
    if (!magic) return Linkage::unknown;
    bool big_endian = true;
    if (*magic != thin_32_magic && *magic != thin_64_magic) {
        if (swapped(*magic) != thin_32_magic && swapped(*magic) != thin_64_magic) return Linkage::unknown;
        big_endian = false;
    }
    const auto file_type = word_at(bytes, offset + 12, big_endian);
    if (!file_type) return Linkage::unknown;
    if (*file_type == dynamic_library) return Linkage::dynamic;
    if (*file_type == object_file) return Linkage::static_library;
    return Linkage::unknown;
}

}  // namespace

std::optional<std::uint64_t> first_architecture_offset(std::string_view bytes) {
    // Universal headers are big-endian on disk, whatever the machine.
    const auto magic = word_at(bytes, 0, true);
    if (!magic || (*magic != universal_32_magic && *magic != universal_64_magic)) return std::nullopt;
    const auto count = word_at(bytes, 4, true);
    if (!count || *count == 0 || *count > most_architectures) return std::nullopt;
    // fat_arch: cputype, cpusubtype, offset (32 bits), ...; fat_arch_64: cputype, cpusubtype, offset (64 bits), ...
    if (*magic == universal_32_magic) {
        const auto offset = word_at(bytes, 16, true);
        if (!offset) return std::nullopt;
        return *offset;
    }
    const auto high = word_at(bytes, 16, true);
    const auto low = word_at(bytes, 20, true);
    if (!high || !low) return std::nullopt;
    return (static_cast<std::uint64_t>(*high) << 32) | *low;
}

Linkage linkage_of(std::string_view bytes) {
    if (const auto offset = first_architecture_offset(bytes)) {
        // A slice that starts inside the header itself is no slice.
        if (*offset < 8) return Linkage::unknown;
        return thin_linkage(bytes, *offset);
    }
    return thin_linkage(bytes, 0);
}

}  // namespace sdkwire
