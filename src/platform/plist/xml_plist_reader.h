#pragma once

#include <string>
#include <string_view>

#include "platform/plist/plist_values.h"
#include "platform/plist/property_list.h"

namespace sdkwire {

// The XML form of a property list, under Apple's DTD, read as CoreFoundation's own parser reads it
// rather than by a general XML library: the XML declaration (UTF-8 only), a DOCTYPE without an
// internal subset, comments, processing instructions and CDATA sections; the five predefined
// entities and numeric character references; UTF-8 with or without a byte-order mark. The elements
// are `plist` around one value, and `dict`, `key`, `array`, `string`, `integer`, `real`, `true`,
// `false`, `date` and `data`, each empty or with start and end tags.
//
// Throws Error naming `file`, the line and the column for anything else: an unknown element, a
// missing end tag, text where an element must be, a second root, text after `</plist>`, a key
// without a value, a key twice (by `repeated`), a value that cannot be read (with its key path),
// invalid Base64, invalid UTF-8, another encoding, another entity, a DTD subset, and a character
// reference to a character that XML forbids. The text holds no NUL byte (the caller checks).
PlistValue read_xml_property_list(std::string_view text, const std::string& file, RepeatedKeys repeated);

}  // namespace sdkwire
