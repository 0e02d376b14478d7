#pragma once

#include <cstdint>
#include <string>

namespace sdkwire {

// A Unicode code point appended to `text` as UTF-8; the caller gives one that is no surrogate and
// no larger than U+10FFFF.
void append_utf8(std::string& text, std::uint32_t code);

}  // namespace sdkwire
