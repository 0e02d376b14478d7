#pragma once

#include <string>
#include <string_view>

namespace sdkwire {

// Objective-C source as its structure is read: the same length and the same line ends, with
// every comment, string or character literal and preprocessor line turned into spaces, so that a
// brace, an `@end` or a signature quoted in any of them is not taken for code. Offsets into the
// mask are offsets into the source.
std::string code_mask(std::string_view source);

}  // namespace sdkwire
