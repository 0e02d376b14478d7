#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/plist/property_list.h"

namespace sdkwire {

// The integers and dates that sdkwire reads from the bytes itself, because libplist does not read
// them exactly, and not alike across its versions:
//
// - XML integers: 2.2.0 and 2.7.0 both read leading zeros as octal (0042 is 34, 08 is 0), stop at
//   the first character that is no digit (1e3 is 1, 12abc is 12, an empty text is 0) and clamp
//   what does not fit 64 bits to the nearest end, all without a word.
// - XML dates: both read a text that is no date (garbage, 2024-01-31, an empty element) as
//   1970-01-01 or 2001-01-01, and a month 13 as some other date.
// - Binary dates, kept as seconds from 2001 in a double: 2.2.0's getter clamps what lies more than
//   2^31 seconds from 2001 and loses the sign of a fraction between -1 and 0; 2.7.0's getter cuts
//   toward zero, so that a date before 2001 with a fraction comes out one second late.
// - Binary integers of 128 bits: both keep the low 64 bits whatever the high ones hold.
//
// Each such value is read here, and libplist is given the property list with a stand-in in its
// place: the date `stand_in_origin + k` seconds after 2001-01-01T00:00:00Z for the k-th value. Any
// version of libplist reads such a date exactly, and a date node then tells which value it stands
// for. Every date of the input is set aside, so a date node is always a stand-in.

// What sdkwire read of one value: the value, or why it cannot be read ("is not a whole number ...").
struct ExactValue {
    std::string_view kind;  // "integer" or "date"
    std::variant<PlistInteger, PlistDate, std::string> reading;
};

struct ValuesSetAside {
    std::string bytes;  // the property list with the stand-ins
    std::vector<ExactValue> values;
};

inline constexpr std::int64_t stand_in_origin = 100'000'000;  // 2004-03-03T09:46:40Z

// XML: every integer and date element, outside comments, CDATA sections, processing instructions
// and declarations, becomes <date>stand-in</date>. An element whose end tag is missing is left as
// it is; libplist refuses the document then.
ValuesSetAside set_aside_xml_values(std::string_view xml);

// Binary: every date object, and every integer object of 128 bits, is set aside once, however many
// offsets lead to it. The bytes stay as they are; the stand-in date objects follow them, then a
// new offset table, which leads each set-aside object's entries to its stand-in, and a new
// trailer. Throws Error naming `file` for what libplist 2.2.0 and 2.7.0 read differently: a null
// object (2.2.0 refuses it, 2.7.0 reads a kind that no property list has) and an object placed in
// the signature (2.2.0 reads it, 2.7.0 refuses it); also for one placed in the offset table or
// the trailer, which both refuse.
ValuesSetAside set_aside_binary_values(std::string_view binary, const std::string& file);

// The value a stand-in date stands for, by its seconds after 2001; nothing when no stand-in has them.
std::optional<std::size_t> stand_in_index(std::int64_t seconds_since_2001, std::size_t value_count);

// The readings themselves, each a value or the problem.
//
// An integer text as Apple's reader and Python's plistlib take it: blanks around it, then an
// optional sign and either decimal digits (leading zeros allowed, never octal) or "0x"/"0X" and
// hexadecimal digits. It must fit: -2^63 to 2^64 - 1.
std::variant<PlistInteger, std::string> read_integer_text(std::string_view text);
// A date text of the form YYYY-MM-DDTHH:MM:SSZ in UTC, blanks around it allowed; the year may have
// fewer or more digits and a minus sign, a fraction of a second is dropped.
std::variant<PlistDate, std::string> read_date_text(std::string_view text);
// A binary date: seconds from 2001, rounded down to the whole second.
std::variant<PlistDate, std::string> read_binary_date(double seconds_since_2001);
// A binary integer of 128 bits, signed, as its high and low 64 bits.
std::variant<PlistInteger, std::string> read_128_bit_integer(std::uint64_t high, std::uint64_t low);

}  // namespace sdkwire
