#pragma once

#include <cstdint>

namespace sdkwire {

// The first word of each form of Mach-O file, as <mach-o/loader.h> and <mach-o/fat.h> name them.
inline constexpr std::uint32_t thin_32_magic = 0xfeedface;       // MH_MAGIC
inline constexpr std::uint32_t thin_64_magic = 0xfeedfacf;       // MH_MAGIC_64
inline constexpr std::uint32_t universal_32_magic = 0xcafebabe;  // FAT_MAGIC: universal headers are big-endian
inline constexpr std::uint32_t universal_64_magic = 0xcafebabf;  // FAT_MAGIC_64

// Java class files share the universal magic, with a version of 45 or more where a universal
// binary counts its slices; no real universal binary holds 20.
inline constexpr std::uint32_t most_architectures = 20;

}  // namespace sdkwire
