#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sdkwire {

// How a binary is linked into an app, as its first bytes tell: a Mach-O dynamic library
// (MH_DYLIB) is loaded at launch and must be embedded; an object file (MH_OBJECT) or an
// "!<arch>" archive is static and linked into the app's own binary. Anything else, or a header
// cut short, tells nothing.
enum class Linkage { dynamic, static_library, unknown };

// The linkage of a binary from its first bytes (the whole file, or a prefix of it). Thin headers
// of 32 and 64 bits in either byte order, archives, and universal (fat) headers of 32 and 64
// bits, where the first architecture decides: its header must lie within `bytes`.
Linkage linkage_of(std::string_view bytes);

// Where the first architecture of a universal binary starts, so that a caller holding a shorter
// prefix can read up to there; nothing for any other form.
std::optional<std::uint64_t> first_architecture_offset(std::string_view bytes);

}  // namespace sdkwire
