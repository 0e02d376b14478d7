#pragma once

#include <string>
#include <string_view>

#include "platform/plist/plist_values.h"
#include "platform/plist/property_list.h"

namespace sdkwire {

// The binary form of a property list, "bplist00": the trailer, the offset table and its integer
// sizes; integers of 1, 2 and 4 bytes (unsigned), 8 (signed) and 16 (signed, kept where it fits
// the full range); reals of 4 and 8 bytes; dates; data; ASCII texts (bytes of 0x80 and above read
// as UTF-8 where valid) and UTF-16 texts, big-endian, surrogate pairs joined; arrays, dictionaries
// and booleans; a UID as the dictionary {"CF$UID": n} that stands for it in the XML form.
//
// Throws Error naming `file` and what is wrong: an offset or a reference out of range, a reference
// cycle, an object count past the file, an object over the header, the offset table or the
// trailer, a key that is no text or is there twice (by `repeated`), a lone surrogate, a NUL in a
// text, invalid UTF-8, a set, a fill or null object, a value that cannot be read (with its key
// path), more than max_binary_objects objects, nesting past max_plist_depth, and references that
// would expand past max_expanded_values values, refused before they are expanded.
PlistValue read_binary_property_list(std::string_view bytes, const std::string& file, RepeatedKeys repeated);

}  // namespace sdkwire
