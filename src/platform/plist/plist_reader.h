#pragma once

#include <string>
#include <string_view>

#include "platform/plist/property_list.h"

namespace sdkwire {

// Reads the whole property list at `path`, XML or binary (told apart by the "bplist00" signature
// of the binary form), through the disk. Its root must be a dictionary.
//
// Throws Error naming the file when it cannot be read, is not a property list, has a root of
// another kind, holds text that is not valid UTF-8, or is larger or nests deeper than an app
// property list ever does (the parser underneath runs out of stack on such input).
//
// Values are read as they are, with these adaptations: a date keeps its whole seconds (rounded
// down), and a binary-only UID becomes the dictionary {"CF$UID": number} that stands for it in
// the XML form. Integers and dates are read from the bytes by sdkwire itself (exact_values.h),
// alike with every libplist version: an XML integer is decimal (leading zeros allowed) or 0x
// hexadecimal, with an optional sign. An integer text that is no whole number or does not fit
// 64 bits, a date text that is no date, and a binary date too far from 2001 are refused with
// their key path: "<file>: the integer at ["a"][2] is not a whole number (...)".
PlistDictionary read_property_list(const std::string& path);

// The same for bytes already in memory; `file` names them in messages.
PlistDictionary parse_property_list(std::string_view bytes, const std::string& file);

}  // namespace sdkwire
