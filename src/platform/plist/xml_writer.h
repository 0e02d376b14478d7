#pragma once

#include <string>

#include "platform/plist/property_list.h"

namespace sdkwire {

// The XML form of a property list, laid out as Apple's own tools write it: the standard header,
// one element per line, one tab per nesting level below the root dictionary, the keys of every
// dictionary in ascending code point order, and a final line feed.
//
// Text escapes only "&", "<" and ">", keeps non-ASCII as UTF-8 and writes CR LF and lone CR as LF.
// Integers are decimal, reals their shortest form that reads back to the same double ("inf",
// "-inf" and "nan" for the values that have no digits), dates ISO 8601 in UTC to the second.
// Data is Base64 in lines of at most 76 characters, each line on its own at the indentation of
// the data element; empty data is written "<data></data>".
//
// Throws Error (naming no file) for what the XML form cannot hold: a control character other
// than tab, line feed and carriage return, two keys of one dictionary that differ only in their
// line ends, and a date outside the years 0 to 9999.
//
// `expected_size`, where the caller knows about how long the text will be (the size of the file it
// read), is room made at once, so that a large list is not copied as its text grows.
std::string to_xml_property_list(const PlistDictionary& root, std::size_t expected_size = 0);

}  // namespace sdkwire
