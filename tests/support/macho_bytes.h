#pragma once

// Mach-O binaries made in the tests, just big enough for what the run reads of them: a header,
// load commands, and for a universal binary its slices where its header says they start.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/machine_words.h"

namespace sdkwire::testing {

inline constexpr std::uint32_t object_file_type = 1;      // MH_OBJECT: linked into the app's binary
inline constexpr std::uint32_t dynamic_library_type = 6;  // MH_DYLIB: embedded

struct MachOShape {
    std::uint32_t file_type = dynamic_library_type;
    std::vector<std::string> segments;  // names, each one segment command
    bool wide = true;                   // 64 bits
    bool big_endian = false;
};

// A thin binary whose load commands declare the segments named, with no sections.
inline std::string thin_macho(const MachOShape& shape) {
    const auto word = [&](std::uint32_t value) { return machine_word(value, shape.big_endian); };
    // segment_command_64: cmd, cmdsize, segname[16], four 64-bit fields, four 32-bit ones; the
    // 32-bit command has 32-bit fields throughout.
    const std::uint32_t command_size = shape.wide ? 72 : 56;
    std::string commands;
    for (const std::string& name : shape.segments) {
        std::string segment_name = name;
        segment_name.resize(16, '\0');
        commands += word(shape.wide ? 0x19 : 0x1) + word(command_size) + segment_name +
                    std::string(command_size - 24, '\0');
    }
    std::string header = word(shape.wide ? 0xfeedfacf : 0xfeedface) + word(0x0100000c) + word(0) +
                         word(shape.file_type) + word(static_cast<std::uint32_t>(shape.segments.size())) +
                         word(static_cast<std::uint32_t>(commands.size())) + word(0);
    if (shape.wide) header += word(0);
    return header + commands;
}

// A universal binary (32-bit entries) of the slices given, each at its offset, in that order.
inline std::string universal_macho(const std::vector<std::pair<std::uint32_t, std::string>>& slices) {
    std::string bytes = machine_word(0xcafebabe, true) + machine_word(static_cast<std::uint32_t>(slices.size()), true);
    for (const auto& [offset, slice] : slices) {
        bytes += machine_word(0x01000007, true) + machine_word(3, true) + machine_word(offset, true) +
                 machine_word(static_cast<std::uint32_t>(slice.size()), true) + machine_word(14, true);
    }
    for (const auto& [offset, slice] : slices) {
        if (bytes.size() < offset) bytes.resize(offset, '\0');
        bytes.replace(offset, slice.size(), slice);
    }
    return bytes;
}

}  // namespace sdkwire::testing
