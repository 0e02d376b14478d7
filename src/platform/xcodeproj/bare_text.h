#pragma once

#include <array>
#include <string_view>

namespace sdkwire::pbx {

// Which bytes may stand in an unquoted text: letters, digits and the given punctuation.
constexpr std::array<bool, 256> bare_character_table(std::string_view punctuation) {
    std::array<bool, 256> table{};
    for (int c = 'a'; c <= 'z'; ++c) table[c] = true;
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = true;
    for (int c = '0'; c <= '9'; ++c) table[c] = true;
    for (const char c : punctuation) table[static_cast<unsigned char>(c)] = true;
    return table;
}

// Read unquoted: what Xcode and other generators leave bare.
inline constexpr auto read_bare = bare_character_table("_$./:-+");
// Written unquoted: exactly what Xcode leaves bare.
inline constexpr auto write_bare = bare_character_table("_$./");

}  // namespace sdkwire::pbx
