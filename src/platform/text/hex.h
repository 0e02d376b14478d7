#pragma once

#include <cstdint>
#include <string>

namespace sdkwire {

enum class LetterCase { upper, lower };

// The last `digits` hexadecimal digits of the value, most significant first ("0A3F").
std::string hex_digits(std::uint64_t value, int digits, LetterCase letters = LetterCase::upper);

// The value of a hexadecimal digit of either case; -1 for any other character.
int hex_digit_value(char c);

}  // namespace sdkwire
