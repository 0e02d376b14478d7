#include "platform/plist/plist_reader.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/plist/binary_texts.h"
#include "platform/fs/disk.h"
#include "platform/diagnostics/error.h"
#include "platform/text/source_text.h"

namespace sdkwire {
namespace {

constexpr std::string_view binary_signature = "bplist00";
constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

// The parser underneath recurses once per nesting level and runs out of stack somewhere past 40000
// levels of XML or 100000 of binary. These bounds keep far below that and far above any app
// property list, counting what is cheap to count before parsing: container tags of the XML form,
// objects of the binary form.
constexpr std::size_t max_xml_containers = 10000;
constexpr std::uint64_t max_binary_objects = 20000;
// Reading and writing the tree recurse as well.
constexpr std::size_t max_depth = 512;

// Property-list dates count from 2001-01-01, which is this far from the Unix epoch.
constexpr std::chrono::seconds reference_date_offset{978307200};

struct NodeRelease {
    void operator()(void* node) const { plist_free(node); }
};
using OwnedNode = std::unique_ptr<void, NodeRelease>;

struct MemoryRelease {
    void operator()(void* memory) const { std::free(memory); }
};
using OwnedMemory = std::unique_ptr<void, MemoryRelease>;

struct XmlRelease {
    void operator()(char* xml) const { plist_to_xml_free(xml); }
};
using OwnedXml = std::unique_ptr<char, XmlRelease>;

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// The object count from the trailer that ends every binary property list.
std::uint64_t binary_object_count(std::string_view bytes) {
    constexpr std::size_t trailer_size = 32;
    constexpr std::size_t count_offset_in_trailer = 8;
    if (bytes.size() < binary_signature.size() + trailer_size) return 0;
    std::uint64_t count = 0;
    for (const char byte : bytes.substr(bytes.size() - trailer_size + count_offset_in_trailer, 8)) {
        count = (count << 8) | static_cast<unsigned char>(byte);
    }
    return count;
}

OwnedNode parse_with_libplist(std::string_view bytes, const std::string& file) {
    if (bytes.empty()) throw Error::at(file, "is empty, not a property list");
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw Error::at(file, "is 4 GiB or larger, too large to be read as a property list");
    }
    plist_t root = nullptr;
    // The status that newer libplist versions return does not exist in older ones; the root
    // staying empty tells the same on all of them.
    if (bytes.starts_with(binary_signature)) {
        // A count beyond the size of the file is a broken trailer, which the parser refuses itself.
        const std::uint64_t objects = binary_object_count(bytes);
        if (objects > max_binary_objects && objects <= bytes.size()) {
            throw Error::at(file, "holds more than " + std::to_string(max_binary_objects) +
                                      " objects, far more than an app property list; not read");
        }
        if (binary_texts_hold_nul(bytes)) {
            throw Error::at(file, "holds a text with a NUL character, which an app property list cannot hold");
        }
        plist_from_bin(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
        if (!root) throw Error::at(file, "is not a property list: its binary form cannot be read");
        return OwnedNode(root);
    }
    if (bytes.starts_with(utf8_byte_order_mark)) bytes.remove_prefix(utf8_byte_order_mark.size());
    if (occurrences(bytes, "<dict") + occurrences(bytes, "<array") > max_xml_containers) {
        throw Error::at(file, "holds more than " + std::to_string(max_xml_containers) +
                                  " dictionaries and arrays, far more than an app property list; not read");
    }
    // XML has no NUL character, and libplist would cut a text short at one.
    if (bytes.find('\0') != std::string_view::npos) {
        throw Error::at(file, "is not a property list: it holds a NUL byte, which a UTF-8 XML property list cannot hold");
    }
    plist_from_xml(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    if (!root) {
        throw Error::at(file, "is not a property list: it is neither binary nor a well-formed XML property list");
    }
    return OwnedNode(root);
}

// libplist's own XML form of one node, which shows what some getters of older versions cannot.
std::string libplist_xml_of(plist_t node) {
    char* raw = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node, &raw, &length);
    const OwnedXml xml(raw);
    return raw ? std::string(raw, length) : std::string();
}

// The text between the first `<element>` and the next '<' of an XML form; empty when absent.
std::string_view element_content(std::string_view xml, std::string_view element) {
    std::string opening(1, '<');
    opening.append(element).push_back('>');
    const auto at = xml.find(opening);
    if (at == std::string_view::npos) return {};
    const std::string_view rest = xml.substr(at + opening.size());
    return rest.substr(0, rest.find('<'));
}

// Reads "[-]Y...-MM-DDTHH:MM:SSZ", the year written with as many digits as it needs.
std::optional<std::chrono::sys_seconds> iso8601_seconds(std::string_view text) {
    const auto number = [&text](std::size_t digits_at_least) -> std::optional<long long> {
        std::size_t digits = 0;
        long long value = 0;
        while (digits < text.size() && digits < 12 && text[digits] >= '0' && text[digits] <= '9')
            value = value * 10 + (text[digits++] - '0');
        if (digits < digits_at_least) return std::nullopt;
        text.remove_prefix(digits);
        return value;
    };
    const auto separator = [&text](char wanted) {
        if (text.empty() || text.front() != wanted) return false;
        text.remove_prefix(1);
        return true;
    };
    const bool before_year_zero = separator('-');
    const auto year = number(1);
    if (!year || !separator('-')) return std::nullopt;
    const auto month = number(2);
    if (!month || !separator('-')) return std::nullopt;
    const auto day = number(2);
    if (!day || !separator('T')) return std::nullopt;
    const auto hours = number(2);
    if (!hours || !separator(':')) return std::nullopt;
    const auto minutes = number(2);
    if (!minutes || !separator(':')) return std::nullopt;
    const auto seconds = number(2);
    if (!seconds || !separator('Z') || !text.empty()) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{static_cast<int>(before_year_zero ? -*year : *year)},
                                           std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days{date} + std::chrono::hours{*hours} + std::chrono::minutes{*minutes} +
           std::chrono::seconds{*seconds};
}

// Newer libplist versions count dates in whole Unix seconds and deprecate the older getter, which
// counts seconds and microseconds from 2001 and is all that older versions have.
template <typename Node>
std::chrono::sys_seconds date_of(Node node, const std::string& file) {
    if constexpr (requires(Node date, std::int64_t * seconds) { plist_get_unix_date_val(date, seconds); }) {
        std::int64_t seconds = 0;
        plist_get_unix_date_val(node, &seconds);
        return std::chrono::sys_seconds{std::chrono::seconds{seconds}};
    } else {
        std::int32_t seconds = 0;
        std::int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        // The older getter gives its lowest or highest second for every date it cannot count, from
        // before 1932-12-13 or after 2069-01-19; the library keeps the date itself whole, and its
        // own XML form shows it.
        if (seconds == std::numeric_limits<std::int32_t>::min() || seconds == std::numeric_limits<std::int32_t>::max()) {
            const auto whole = iso8601_seconds(element_content(libplist_xml_of(node), "date"));
            if (!whole) throw Error::at(file, "holds a date too far in the past or the future to be read");
            return *whole;
        }
        // Before 2001 the seconds are cut toward zero and the fraction comes on top, of either
        // sign depending on the version; rounding down keeps the second the date falls in.
        std::int64_t whole = seconds;
        if (microseconds != 0 && (seconds < 0 || microseconds < 0)) --whole;
        return std::chrono::sys_seconds{std::chrono::seconds{whole} + reference_date_offset};
    }
}

// libplist keeps an integer as 64 bits and a flag that tells a negative number from an unsigned
// one above the signed range. No getter shared by all versions shows that flag; libplist's own
// XML form of the number does.
bool written_as_negative(plist_t node) { return element_content(libplist_xml_of(node), "integer").starts_with('-'); }

class TreeReader {
public:
    explicit TreeReader(const std::string& file) : file_(file) {}

    PlistValue value(plist_t node, std::size_t depth) const {
        switch (plist_get_node_type(node)) {
            case PLIST_BOOLEAN: {
                std::uint8_t flag = 0;
                plist_get_bool_val(node, &flag);
                return flag != 0;
            }
            case PLIST_UINT:
                return integer(node);
            case PLIST_REAL: {
                double number = 0;
                plist_get_real_val(node, &number);
                return number;
            }
            case PLIST_STRING: {
                std::uint64_t length = 0;
                const char* bytes = plist_get_string_ptr(node, &length);
                return checked_text(bytes, length);
            }
            case PLIST_DATE:
                return PlistDate{date_of(node, file_)};
            case PLIST_DATA: {
                std::uint64_t length = 0;
                const char* bytes = plist_get_data_ptr(node, &length);
                return PlistData{bytes ? std::string(bytes, static_cast<std::size_t>(length)) : std::string()};
            }
            case PLIST_UID: {
                std::uint64_t number = 0;
                plist_get_uid_val(node, &number);
                return PlistDictionary{{"CF$UID", PlistInteger::of_unsigned(number)}};
            }
            case PLIST_ARRAY:
                return array(node, depth);
            case PLIST_DICT:
                return dictionary(node, depth);
            default:
                throw Error::at(file_, "holds a value of a kind that a property list cannot hold");
        }
    }

private:
    PlistDictionary dictionary(plist_t node, std::size_t depth) const {
        check_depth(depth);
        PlistDictionary result;
        plist_dict_iter raw_iterator = nullptr;
        plist_dict_new_iter(node, &raw_iterator);
        const OwnedMemory iterator(raw_iterator);
        for (;;) {
            char* raw_key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, raw_iterator, &raw_key, &item);
            const OwnedMemory key(raw_key);
            if (!item) break;
            std::string key_text = checked_text(raw_key, raw_key ? std::string_view(raw_key).size() : 0);
            // A key given twice keeps its last value, as Apple's reader does.
            result.insert_or_assign(std::move(key_text), value(item, depth + 1));
        }
        return result;
    }

    PlistArray array(plist_t node, std::size_t depth) const {
        check_depth(depth);
        PlistArray result;
        result.reserve(plist_array_get_size(node));
        plist_array_iter raw_iterator = nullptr;
        plist_array_new_iter(node, &raw_iterator);
        const OwnedMemory iterator(raw_iterator);
        for (;;) {
            plist_t item = nullptr;
            plist_array_next_item(node, raw_iterator, &item);
            if (!item) break;
            result.push_back(value(item, depth + 1));
        }
        return result;
    }

    static PlistInteger integer(plist_t node) {
        std::uint64_t bits = 0;
        plist_get_uint_val(node, &bits);
        if (bits <= std::numeric_limits<std::int64_t>::max() || !written_as_negative(node)) {
            return PlistInteger::of_unsigned(bits);
        }
        return {true, std::uint64_t{0} - bits};
    }

    std::string checked_text(const char* bytes, std::uint64_t length) const {
        std::string text = bytes ? std::string(bytes, static_cast<std::size_t>(length)) : std::string();
        if (first_invalid_utf8(text)) throw Error::at(file_, "holds text that is not valid UTF-8");
        return text;
    }

    void check_depth(std::size_t depth) const {
        if (depth >= max_depth) {
            throw Error::at(file_, "nests dictionaries and arrays more than " + std::to_string(max_depth) +
                                       " levels deep, far more than an app property list");
        }
    }

    const std::string& file_;
};

}  // namespace

PlistDictionary parse_property_list(std::string_view bytes, const std::string& file) {
    const OwnedNode root = parse_with_libplist(bytes, file);
    PlistValue tree = TreeReader(file).value(root.get(), 0);
    if (!tree.is<PlistDictionary>()) {
        throw Error::at(file,
                        "has a root of kind " + kind_name(tree) + ", where an app property list has a dictionary");
    }
    return std::move(tree.as<PlistDictionary>());
}

PlistDictionary read_property_list(const std::string& path) {
    return parse_property_list(disk().read_file(path), path);
}

}  // namespace sdkwire
