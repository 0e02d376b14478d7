#pragma once

namespace sdkwire {

// Characters as Objective-C's code reads them; bytes of UTF-8 sequences count as identifier
// characters, as clang takes them.
inline bool identifier_character(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '_' || static_cast<unsigned char>(character) >= 0x80;
}

inline bool space(char character) {
    return character == ' ' || character == '\t' || character == '\n' || character == '\r';
}

}  // namespace sdkwire
