#include "platform/plist/exact_values.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>

#include "platform/diagnostics/error.h"
#include "platform/plist/binary_texts.h"

namespace sdkwire {
namespace {

// The problem texts are predicates: the tree reader puts "the integer at" or "the date at" and a
// key path before them, so each has to start with a verb.
const std::string not_a_whole_number =
    "is not a whole number (decimal digits with an optional sign, or 0x and hexadecimal digits)";
const std::string does_not_fit = "does not fit in 64 bits (-9223372036854775808 to 18446744073709551615)";
const std::string not_a_date = "is not a date of the form YYYY-MM-DDTHH:MM:SSZ";

// Property-list dates count from 2001-01-01, which is this far from the Unix epoch.
constexpr std::chrono::seconds reference_date_offset{978307200};
// Binary dates further than this from 2001 are refused: far beyond the years 0 to 9999 that the
// XML form holds, and near enough that every calendar computation stays within its types.
constexpr double max_binary_date_distance = 10000 * 31556952.0;  // 10000 years of 365.2425 days
// A stand-in must stay within what libplist 2.2.0's getter counts, 2^31 - 1 seconds from 2001.
constexpr std::size_t max_values = std::numeric_limits<std::int32_t>::max() - stand_in_origin;

// Whitespace as XML has it.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A text of nothing but blanks comes out empty, which both text readings then refuse.
std::string_view without_blanks_around(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// The starting value 16 is below neither base, so a character that is no digit gives -1, and so
// does a hexadecimal letter in base 10: 'a' becomes 10, which is not less than 10.
int digit_value(char c, int base) {
    int value = 16;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

// The XML text of the stand-in for value `index`.
std::string stand_in_text(std::size_t index) {
    // Index 0 gives 2004-03-03T09:46:40Z and index 61 gives 2004-03-03T09:47:41Z. stand_in_index
    // undoes this same sum, so the two must change together.
    const std::chrono::sys_seconds time = std::chrono::sys_days{std::chrono::year{2001} / 1 / 1} +
                                          std::chrono::seconds{stand_in_origin + static_cast<std::int64_t>(index)};
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day calendar{day};
    const std::chrono::hh_mm_ss clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(calendar.year()),
                  static_cast<unsigned>(calendar.month()), static_cast<unsigned>(calendar.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

// The highest byte goes first, the order in which big_endian_number reads: 0x0102 with size 2
// appends 01, then 02.
void append_big_endian(std::string& bytes, std::uint64_t value, int size) {
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
}

// Serves for one run only, since run() moves the result out. It holds a view of the text, which
// must outlive it.
class XmlValueScanner {
public:
    explicit XmlValueScanner(std::string_view xml) : xml_(xml) {}

    // `copied_up_to` marks where the text not yet copied begins, so everything between two values
    // goes over in one piece. In <array><integer>5</integer></array> the tag at 0 is skipped to 7,
    // the element from 7 to 27 is replaced, and the tail from 27 is appended after the loop.
    ValuesSetAside run() {
        result_.bytes.reserve(xml_.size());
        std::size_t copied_up_to = 0;
        std::size_t at = 0;
        while ((at = xml_.find('<', at)) != std::string_view::npos) {
            const std::string_view rest = xml_.substr(at);
            if (rest.starts_with("<!--")) {
                // What looks like an element inside a comment is no value, so the scan resumes
                // behind it. An unfinished comment moves the scan to the end of the text, which
                // ends the loop.
                at = skip_past(at, "-->");
            } else if (rest.starts_with("<![CDATA[")) {
                at = skip_past(at, "]]>");
            } else if (rest.starts_with("<?")) {
                at = skip_past(at, "?>");
            } else if (const std::string_view kind = value_element(rest); !kind.empty()) {
                const std::size_t end = set_aside(at, kind);
                if (end == std::string_view::npos) {
                    // One step forward keeps the search from finding the same '<' for ever.
                    // `copied_up_to` stays put, so the element is later copied unchanged.
                    ++at;
                    continue;
                }
                result_.bytes.append(xml_.substr(copied_up_to, at - copied_up_to));
                // set_aside has just recorded this value, so its index is the last one.
                result_.bytes += "<date>" + stand_in_text(result_.values.size() - 1) + "</date>";
                copied_up_to = at = end;
            } else {
                at = skip_tag(at);
            }
        }
        result_.bytes.append(xml_.substr(copied_up_to));
        return std::move(result_);
    }

private:
    // "integer" or "date" when the text starts with the start tag of such an element.
    static std::string_view value_element(std::string_view text) {
        // The character after the name is checked too, so that <dates> does not pass for <date>.
        // End tags do not match, because their second character is '/'.
        for (const std::string_view kind : {std::string_view("integer"), std::string_view("date")}) {
            if (text.size() > kind.size() + 1 && text.substr(1, kind.size()) == kind) {
                const char after = text[kind.size() + 1];
                if (after == '>' || after == '/' || is_blank(after)) return kind;
            }
        }
        return {};
    }

    // Past the '>' that ends the tag or declaration (<!DOCTYPE ...>) at `at`, quoted texts and a
    // declaration's internal subset in brackets passed over; at the next '<' where a '>' is
    // missing.
    std::size_t skip_tag(std::size_t at) const {
        // The scan starts behind `at`, so the result is greater than `at`; the loop in run()
        // relies on that to advance, and set_aside to look at the character before the result.
        char quote = 0;
        int brackets = 0;
        for (std::size_t i = at + 1; i < xml_.size(); ++i) {
            const char c = xml_[i];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (brackets <= 0 && (c == '>' || c == '<')) {
                return c == '>' ? i + 1 : i;
            }
        }
        return xml_.size();
    }

    std::size_t skip_past(std::size_t at, std::string_view end) const {
        const auto found = xml_.find(end, at);
        return found == std::string_view::npos ? xml_.size() : found + end.size();
    }

    // Reads the element that starts at `at` and records its value; returns where it ends, or npos
    // when its tags are not closed.
    std::size_t set_aside(std::size_t at, std::string_view kind) {
        const std::size_t after_tag = skip_tag(at);
        // For a closed tag skip_tag returns the position just past its '>', otherwise that of the
        // next '<' or the end of the text.
        if (xml_[after_tag - 1] != '>') return std::string_view::npos;
        const std::size_t tag_end = after_tag - 1;
        std::string_view content;
        std::size_t end = tag_end + 1;
        // An empty element such as <integer/> has no end tag to look for. Its content stays empty,
        // and it is still recorded, with a problem as its reading.
        if (xml_[tag_end - 1] != '/') {
            std::string end_tag = "</";
            end_tag += kind;
            const auto closing = xml_.find(end_tag, end);
            if (closing == std::string_view::npos) return std::string_view::npos;
            std::size_t after = closing + end_tag.size();
            while (after < xml_.size() && is_blank(xml_[after])) ++after;
            // Blanks may stand before the '>', as in </integer >, but a longer name such as
            // </integers> is refused.
            if (after == xml_.size() || xml_[after] != '>') return std::string_view::npos;
            content = xml_.substr(end, closing - end);
            end = after + 1;
        }
        if (result_.values.size() >= max_values) return std::string_view::npos;
        if (kind == "integer") {
            std::visit(
                [&](auto reading) {
                    // The visit is needed because a variant of two alternatives does not convert
                    // to the variant of three in ExactValue. `kind` is a view of a literal, so it
                    // stays valid after the scanner is gone.
                    result_.values.push_back({"integer", std::move(reading)});
                },
                read_integer_text(content));
        } else {
            std::visit(
                [&](auto reading) {
                    result_.values.push_back({"date", std::move(reading)});
                },
                read_date_text(content));
        }
        return end;
    }

    std::string_view xml_;
    ValuesSetAside result_;
};

}  // namespace

// The sign is taken off before the prefix is looked for, so -0x10 reads as -16. The magnitude is
// gathered unsigned, and the sign is applied only at the end.
std::variant<PlistInteger, std::string> read_integer_text(std::string_view text) {
    text = without_blanks_around(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" is too short to count as a prefix, so it is read as decimal and fails at the
    // 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return not_a_whole_number;
    std::uint64_t magnitude = 0;
    // Only noted, not returned at once, so that a later character that is no digit still wins:
    // 99999999999999999999x is not a whole number, rather than one that does not fit. The
    // magnitude may wrap after this, but is then not used.
    bool too_large = false;
    for (const char c : text) {
        const int digit = digit_value(c, base);
        if (digit < 0) return not_a_whole_number;
        const auto wide_base = static_cast<std::uint64_t>(base);
        const auto wide_digit = static_cast<std::uint64_t>(digit);
        // Tests before multiplying whether the next step would pass 2^64 - 1. After
        // 1844674407370955161 a digit 5 still fits, while a 6 lowers the bound to
        // 1844674407370955160 and is too large.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - wide_digit) / wide_base) too_large = true;
        magnitude = magnitude * wide_base + wide_digit;
    }
    if (too_large) return does_not_fit;
    // -0 becomes a plain zero, so no zero carries the negative flag.
    if (!negative || magnitude == 0) return PlistInteger::of_unsigned(magnitude);
    // A magnitude of exactly 2^63 is allowed, as it is that of the lowest signed number.
    if (magnitude > std::uint64_t{1} << 63) return does_not_fit;
    return PlistInteger{true, magnitude};
}

// The two helpers below eat `text` from the front, so the order of the calls is the grammar of the
// date, and what is left at the end must be empty.
std::variant<PlistDate, std::string> read_date_text(std::string_view text) {
    text = without_blanks_around(text);
    // `digits` digits exactly, or with digits == 0 one to six of them.
    const auto number = [&text](std::size_t digits) -> std::optional<int> {
        std::size_t count = 0;
        int value = 0;
        // Six digits at most also keep `value` within an int.
        const std::size_t most = digits == 0 ? 6 : digits;
        while (count < text.size() && count < most && text[count] >= '0' && text[count] <= '9') {
            value = value * 10 + (text[count++] - '0');
        }
        if (count == 0 || (digits != 0 && count != digits)) return std::nullopt;
        // One digit too many is refused here: a month written 012 yields 01 and then meets the 2.
        if (count < text.size() && text[count] >= '0' && text[count] <= '9') return std::nullopt;
        text.remove_prefix(count);
        return value;
    };
    // Takes the character away only when it matches, so it also serves to test for the optional
    // minus sign and fraction.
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
    if (separator('.')) {
        while (!text.empty() && text.front() >= '0' && text.front() <= '9') text.remove_prefix(1);
    }
    if (!separator('Z') || !text.empty()) return not_a_date;
    const std::chrono::year_month_day date{std::chrono::year{before_year_zero ? -*year : *year},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    // Month and day have so far only been read as two digits. This refuses month 13, day 00 and 29
    // February 2023.
    if (!date.ok()) return not_a_date;
    return PlistDate{std::chrono::sys_days{date} + std::chrono::hours{*hours} + std::chrono::minutes{*minutes} +
                     std::chrono::seconds{*seconds}};
}

std::variant<PlistDate, std::string> read_binary_date(double seconds_since_2001) {
    if (std::isnan(seconds_since_2001)) return "is not a number of seconds";
    // Infinities are refused here as well, which keeps the conversion to a 64-bit integer below
    // defined.
    if (!(std::fabs(seconds_since_2001) <= max_binary_date_distance)) {
        return "lies too far in the past or the future to be read";
    }
    // Rounding down, not toward zero, keeps dates before 2001 in the right second: -0.5 becomes
    // -1, which is 2000-12-31T23:59:59Z.
    const auto whole = static_cast<std::int64_t>(std::floor(seconds_since_2001));
    return PlistDate{std::chrono::sys_seconds{std::chrono::seconds{whole} + reference_date_offset}};
}

// The number fits in two cases only. With a high half of 0 the low half is the unsigned value.
// With a high half of all ones the number is negative, and the low half needs its top bit set to
// be at least -2^63. There, 0 - low gives the magnitude: a low half of 2^64 - 1 gives 1, hence -1.
std::variant<PlistInteger, std::string> read_128_bit_integer(std::uint64_t high, std::uint64_t low) {
    constexpr std::uint64_t all_ones = std::numeric_limits<std::uint64_t>::max();
    if (high == 0) return PlistInteger::of_unsigned(low);
    if (high == all_ones && low >= std::uint64_t{1} << 63) return PlistInteger{true, std::uint64_t{0} - low};
    return does_not_fit;
}

// With three values, 100000002 gives index 2 and 100000003 gives nothing. The first test keeps the
// difference from being negative when it is made unsigned.
std::optional<std::size_t> stand_in_index(std::int64_t seconds_since_2001, std::size_t value_count) {
    if (seconds_since_2001 < stand_in_origin) return std::nullopt;
    const auto index = static_cast<std::uint64_t>(seconds_since_2001 - stand_in_origin);
    if (index >= value_count) return std::nullopt;
    return static_cast<std::size_t>(index);
}

ValuesSetAside set_aside_xml_values(std::string_view xml) { return XmlValueScanner(xml).run(); }

ValuesSetAside set_aside_binary_values(std::string_view binary, const std::string& file) {
    ValuesSetAside result{std::string(binary), {}};
    const auto trailer = binary_trailer(binary);
    // A trailer whose offset table does not fit the bytes is left to libplist, which refuses it.
    if (!trailer || trailer->offset_size == 0 || trailer->offset_size > 8 || trailer->object_count > binary.size() ||
        trailer->offset_table > binary.size() ||
        trailer->object_count * trailer->offset_size > binary.size() - trailer->offset_table) {
        // The order of the tests above matters: the object count is held to the size of the bytes
        // before it is multiplied by at most 8, and the table's start before it is subtracted, so
        // neither can wrap. Past this point each table entry lies inside the bytes, which is why
        // the offsets below are dereferenced without a test.
        return result;
    }
    constexpr unsigned date_marker = 0x33;
    constexpr unsigned long_integer_marker = 0x14;  // an integer of 2^4 bytes
    constexpr std::uint64_t signature_size = 8;
    // One entry per object in index order, shared offsets included, because the new table must
    // list the objects in the same order.
    std::vector<std::uint64_t> offsets;
    offsets.reserve(static_cast<std::size_t>(trailer->object_count));
    std::map<std::uint64_t, std::size_t> set_aside_at;  // object offset, value index
    for (std::uint64_t index = 0; index < trailer->object_count; ++index) {
        const std::uint64_t offset = *binary_object_offset(binary, *trailer, index);
        offsets.push_back(offset);
        // libplist 2.2.0 reads an object out of the signature itself, 2.7.0 refuses it; both
        // refuse one in the offset table or the trailer.
        if (offset < signature_size || offset >= trailer->offset_table) {
            throw Error::at(file, "is not a property list: its binary form cannot be read");
        }
        // In range, since the offset is below the start of the table, which is itself within the
        // bytes.
        const unsigned marker = static_cast<unsigned char>(binary[offset]);
        // libplist 2.2.0 refuses a null object, 2.7.0 reads it as a kind no property list has.
        if (marker == 0) throw Error::at(file, "holds a null object, which an app property list cannot hold");
        if ((marker != date_marker && marker != long_integer_marker) || set_aside_at.contains(offset)) continue;
        if (marker == date_marker) {
            const auto bits = big_endian_number(binary, offset + 1, 8);
            if (!bits) continue;  // cut short: libplist refuses it
            std::visit(
                [&](auto reading) {
                    result.values.push_back({"date", std::move(reading)});
                },
                read_binary_date(std::bit_cast<double>(*bits)));
        } else {
            const auto high = big_endian_number(binary, offset + 1, 8);
            // Skips the marker byte and the 8 bytes of the high half.
            const auto low = big_endian_number(binary, offset + 9, 8);
            if (!high || !low) continue;
            std::visit(
                [&](auto reading) {
                    result.values.push_back({"integer", std::move(reading)});
                },
                read_128_bit_integer(*high, *low));
        }
        set_aside_at.emplace(offset, result.values.size() - 1);
    }
    // With nothing set aside, the copy keeps its own table and trailer.
    if (result.values.empty()) return result;
    std::vector<std::uint64_t> stand_in_offsets;
    // The bytes stay as they are, objects that overlap others included; the stand-ins follow
    // them, and a new offset table and trailer after those lead each set-aside object's entry to
    // its stand-in.
    for (std::size_t value = 0; value < result.values.size(); ++value) {
        // Whole numbers of this size are exact in a double, so the index comes back unchanged.
        const auto bits =
            std::bit_cast<std::uint64_t>(static_cast<double>(stand_in_origin + static_cast<std::int64_t>(value)));
        // Taken before the marker is appended, as an offset points at the marker.
        const std::uint64_t offset = result.bytes.size();
        result.bytes += '\x33';
        append_big_endian(result.bytes, bits, 8);
        stand_in_offsets.push_back(offset);
    }
    const std::uint64_t table = result.bytes.size();
    for (const std::uint64_t offset : offsets) {
        const auto set_aside = set_aside_at.find(offset);
        append_big_endian(result.bytes, set_aside == set_aside_at.end() ? offset : stand_in_offsets[set_aside->second],
                          8);
    }
    // These fields must stand where binary_trailer looks for them: six bytes it does not read, the
    // two widths at 6 and 7, then three 8-byte numbers at 8, 16 and 24, 32 bytes in all.
    result.bytes.append(6, '\0');
    result.bytes += static_cast<char>(8);
    // Reference width, object count and root carry over unchanged, because objects refer to each
    // other by index in the table and not by offset.
    result.bytes += static_cast<char>(trailer->reference_size);
    append_big_endian(result.bytes, trailer->object_count, 8);
    append_big_endian(result.bytes, trailer->top_object, 8);
    append_big_endian(result.bytes, table, 8);
    return result;
}

}  // namespace sdkwire
