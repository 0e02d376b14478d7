#pragma once

#include <string>
#include <string_view>

#include "platform/plist/plist_values.h"
#include "platform/plist/property_list.h"

namespace sdkwire {

// Reads the whole property list at `path`, XML or binary (told apart by the "bplist00" signature
// of the binary form), through the disk, by sdkwire's own readers (xml_plist_reader.h and
// binary_plist_reader.h). Its root must be a dictionary.
//
// Throws Error naming the file when it cannot be read, is not a property list, has a root of
// another kind, holds text that is not valid UTF-8 or a NUL character, or is larger or nests
// deeper than an app property list ever does; an XML refusal names the line and the column.
//
// Values are read exactly (plist_values.h), with these adaptations: a date keeps its whole seconds
// (rounded down), and a binary-only UID becomes the dictionary {"CF$UID": number} that stands for
// it in the XML form. A value that cannot be read is refused with its key path: "<file>: the
// integer at ["a"][2] is not a whole number (...)". A key twice in one dictionary is refused, or
// keeps its last value, by `repeated`.
PlistDictionary read_property_list(const std::string& path, RepeatedKeys repeated = RepeatedKeys::refused);

// The same for bytes already in memory; `file` names them in messages.
PlistDictionary parse_property_list(std::string_view bytes, const std::string& file,
                                    RepeatedKeys repeated = RepeatedKeys::refused);

}  // namespace sdkwire
