#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sdkwire {

// The 32-bit word at `offset`, in the byte order given; nothing when the bytes end before it.
std::optional<std::uint32_t> word_at(std::string_view bytes, std::uint64_t offset, bool big_endian);

}  // namespace sdkwire
