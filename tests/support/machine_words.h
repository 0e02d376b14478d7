#pragma once

#include <cstdint>
#include <string>

namespace sdkwire::testing {

// A 32-bit word as a binary's header holds it, in the byte order given.
inline std::string machine_word(std::uint32_t value, bool big_endian) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        const int shift = big_endian ? 24 - 8 * i : 8 * i;
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> shift) & 0xff);
    }
    return bytes;
}

}  // namespace sdkwire::testing
