#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/plist/property_list.h"

namespace sdkwire {

// The readings of a property list's values that both of its forms share, each exact: a value, or
// the problem that a refusal names with the value's key path ("is not a whole number ...").
//
// An integer text as Apple's reader and Python's plistlib take it: blanks around it, then an
// optional sign and either decimal digits (leading zeros allowed, never octal) or "0x"/"0X" and
// hexadecimal digits. It must fit: -2^63 to 2^64 - 1; nothing is clamped, and a text that stops
// at a character that is no digit (1e3, 12abc, an empty text) is no whole number.
std::variant<PlistInteger, std::string> read_integer_text(std::string_view text);
// A date text of the form YYYY-MM-DDTHH:MM:SSZ in UTC, blanks around it allowed; the year may have
// fewer or more digits and a minus sign, a fraction of a second is dropped. A text that is no date
// (garbage, 2024-01-31, an empty element, a month 13) is refused.
std::variant<PlistDate, std::string> read_date_text(std::string_view text);
// A binary date: seconds from 2001 in a double, rounded down to the whole second, before 2001 as
// after (so -0.5 is 2000-12-31T23:59:59Z); one further than 10000 years from 2001 is refused.
std::variant<PlistDate, std::string> read_binary_date(double seconds_since_2001);
// A binary integer of 128 bits, signed, as its high and low 64 bits: kept where it fits the full
// range, -2^63 to 2^64 - 1, refused otherwise.
std::variant<PlistInteger, std::string> read_128_bit_integer(std::uint64_t high, std::uint64_t low);

// What a reader does with a key that one dictionary holds twice: an app's Info.plist, which the run
// rewrites, is refused (which value the app means is not known); an SDK bundle's keeps the last
// value, as Apple's reader does.
enum class RepeatedKeys { refused, last_kept };

// Bounds far above any app property list, so that no input exhausts the stack or the memory.
inline constexpr std::size_t max_plist_depth = 512;              // nested dictionaries and arrays
inline constexpr std::size_t max_xml_containers = 10000;         // dictionaries and arrays of the XML form
inline constexpr std::uint64_t max_binary_objects = 20000;       // objects of the binary form
inline constexpr std::uint64_t max_expanded_values = 4'000'000;  // values a binary form's references expand to

// Where a value stands: keys and indexes from the root.
using KeyPath = std::vector<std::variant<const std::string*, std::size_t>>;

// A key path as a user reads it: ["CFBundleURLTypes"][0]["CFBundleURLSchemes"], keys quoted with
// quotes, backslashes and control characters escaped; "the root" for an empty path.
std::string rendered_key_path(const KeyPath& path);

// The value a reading gives, or the refusal naming `file`, the value's kind and its key path:
// "<file>: the integer at ["a"][2] is not a whole number (...)".
template <typename Value>
PlistValue value_or_refusal(const std::string& file, std::string_view kind, const KeyPath& path,
                            const std::variant<Value, std::string>& reading) {
    if (const auto* problem = std::get_if<std::string>(&reading)) {
        throw Error::at(file, "the " + std::string(kind) + " at " + rendered_key_path(path) + " " + *problem);
    }
    return std::get<Value>(reading);
}

}  // namespace sdkwire
