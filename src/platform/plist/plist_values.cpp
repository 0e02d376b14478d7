/*
 * Turns the text or raw number of one integer or date into an exact value, or into a phrase that
 * says why it cannot be read. A bad value is returned, not thrown, so the caller can add the kind
 * and the key path, which the last function renders. The functions share only constants, and both
 * text readers strip blanks first and then consume the view from the front.
 */
#include "platform/plist/plist_values.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace sdkwire {
namespace {

// These phrases start with a verb because they continue a sentence whose subject the caller
// supplies, such as "the integer at ["a"][2]".
const std::string not_a_whole_number =
    "is not a whole number (decimal digits with an optional sign, or 0x and hexadecimal digits)";
const std::string does_not_fit = "does not fit in 64 bits (-9223372036854775808 to 18446744073709551615)";
const std::string not_a_date = "is not a date of the form YYYY-MM-DDTHH:MM:SSZ";

// Property-list dates count from 2001-01-01, which is this far from the Unix epoch.
constexpr std::chrono::seconds reference_date_offset{978307200};
// Binary dates further than this from 2001 are refused: far beyond the years 0 to 9999 that the
// XML form holds, and near enough that every calendar computation stays within its types.
constexpr double max_binary_date_distance = 10000 * 31556952.0;  // 10000 years of 365.2425 days

// Whitespace as XML has it.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A text of blanks alone becomes empty, which both text readers refuse.
std::string_view without_blanks_around(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

int digit_value(char c, int base) {
    // 16 is below neither base in use, so a character that is no digit yields -1. The letter 'a'
    // gives 10, which is refused in base 10 and accepted in base 16.
    int value = 16;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

}  // namespace

std::variant<PlistInteger, std::string> read_integer_text(std::string_view text) {
    text = without_blanks_around(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // The sign is already gone, so -0x10 reads as -16. A bare "0x" is too short for this branch
    // and fails below as decimal, at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return not_a_whole_number;
    std::uint64_t magnitude = 0;
    bool too_large = false;
    for (const char c : text) {
        const int digit = digit_value(c, base);
        if (digit < 0) return not_a_whole_number;
        const auto wide_base = static_cast<std::uint64_t>(base);
        const auto wide_digit = static_cast<std::uint64_t>(digit);
        // Tests before multiplying whether the next step would pass 2^64 - 1. After
        // 1844674407370955161 a digit 5 still fits, while a 6 lowers the limit to
        // 1844674407370955160 and sets the flag. The loop goes on, with harmless unsigned
        // wrapping, so that a later bad character is still reported as no number rather than as
        // too large.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - wide_digit) / wide_base) too_large = true;
        magnitude = magnitude * wide_base + wide_digit;
    }
    if (too_large) return does_not_fit;
    // Minus zero becomes plain zero, so a negative result always has a magnitude above zero.
    if (!negative || magnitude == 0) return PlistInteger::of_unsigned(magnitude);
    // 2^63 itself passes, as the magnitude of the lowest value, -9223372036854775808.
    if (magnitude > std::uint64_t{1} << 63) return does_not_fit;
    return PlistInteger{true, magnitude};
}

std::variant<PlistDate, std::string> read_date_text(std::string_view text) {
    text = without_blanks_around(text);
    // `digits` digits exactly, or with digits == 0 one to six of them.
    const auto number = [&text](std::size_t digits) -> std::optional<int> {
        std::size_t count = 0;
        int value = 0;
        const std::size_t most = digits == 0 ? 6 : digits;
        while (count < text.size() && count < most && text[count] >= '0' && text[count] <= '9') {
            value = value * 10 + (text[count++] - '0');
        }
        if (count == 0 || (digits != 0 && count != digits)) return std::nullopt;
        // A digit left over means the field is too long: "123" as a month stops after 12 and is
        // refused here.
        if (count < text.size() && text[count] >= '0' && text[count] <= '9') return std::nullopt;
        text.remove_prefix(count);
        return value;
    };
    const auto separator = [&text](char wanted) {
        if (text.empty() || text.front() != wanted) return false;
        text.remove_prefix(1);
        return true;
    };
    const bool before_year_zero = separator('-');
    const auto year = number(0);
    if (!year || !separator('-')) return not_a_date;
    const auto month = number(2);
    if (!month || !separator('-')) return not_a_date;
    const auto day = number(2);
    if (!day || !separator('T')) return not_a_date;
    const auto hours = number(2);
    if (!hours || *hours > 23 || !separator(':')) return not_a_date;
    const auto minutes = number(2);
    if (!minutes || *minutes > 59 || !separator(':')) return not_a_date;
    const auto seconds = number(2);
    if (!seconds || *seconds > 59) return not_a_date;
    // Dropping the fraction rounds down for dates before 2001 as well, since clock fields count
    // forward. A point with no digits after it is accepted.
    if (separator('.')) {
        while (!text.empty() && text.front() >= '0' && text.front() <= '9') text.remove_prefix(1);
    }
    if (!separator('Z') || !text.empty()) return not_a_date;
    const std::chrono::year_month_day date{std::chrono::year{before_year_zero ? -*year : *year},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // Month and day have only been checked for two digits so far; this refuses month 13, day 00
    // and 30 February.
    if (!date.ok()) return not_a_date;
    return PlistDate{std::chrono::sys_days{date} + std::chrono::hours{*hours} + std::chrono::minutes{*minutes} +
                     std::chrono::seconds{*seconds}};
}

std::variant<PlistDate, std::string> read_binary_date(double seconds_since_2001) {
    if (std::isnan(seconds_since_2001)) return "is not a number of seconds";
    // Infinities fail this comparison too. The bound also keeps the cast below within the range of
    // the 64-bit integer.
    if (!(std::fabs(seconds_since_2001) <= max_binary_date_distance)) {
        return "lies too far in the past or the future to be read";
    }
    // Floor, not a plain cast, which would cut toward zero: -0.5 becomes -1, that is
    // 2000-12-31T23:59:59Z, and not 2001-01-01T00:00:00Z.
    const auto whole = static_cast<std::int64_t>(std::floor(seconds_since_2001));
    return PlistDate{std::chrono::sys_seconds{std::chrono::seconds{whole} + reference_date_offset}};
}

std::variant<PlistInteger, std::string> read_128_bit_integer(std::uint64_t high, std::uint64_t low) {
    constexpr std::uint64_t all_ones = std::numeric_limits<std::uint64_t>::max();
    if (high == 0) return PlistInteger::of_unsigned(low);
    // With all high bits set the number is low - 2^64, so it fits only when low is at least 2^63.
    // Unsigned wrapping gives the magnitude: a low half of 2^64 - 1 yields 1, read as -1.
    if (high == all_ones && low >= std::uint64_t{1} << 63) return PlistInteger{true, std::uint64_t{0} - low};
    return does_not_fit;
}

// A key "a" followed by index 2 gives ["a"][2]. Key steps are pointers, so the strings they point
// to must still be alive here.
std::string rendered_key_path(const KeyPath& path) {
    if (path.empty()) return "the root";
    std::string rendered;
    for (const auto& step : path) {
        if (const auto* index = std::get_if<std::size_t>(&step)) {
            rendered += '[' + std::to_string(*index) + ']';
            continue;
        }
        rendered += "[\"";
        for (const char c : *std::get<const std::string*>(step)) {
            // Where char is signed, a UTF-8 byte of 0x80 or above would be negative and pass for a
            // control character; as unsigned it is copied unchanged.
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                rendered += '\\';
                rendered += c;
            } else if (c == '\n') {
                rendered += "\\n";
            } else if (c == '\t') {
                rendered += "\\t";
            } else if (c == '\r') {
                rendered += "\\r";
            } else if (byte < 0x20 || byte == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
                rendered += escaped;
            } else {
                rendered += c;
            }
        }
        rendered += "\"]";
    }
    return rendered;
}

}  // namespace sdkwire
