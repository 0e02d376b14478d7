#include "platform/plist/plist_reader.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/plist/binary_texts.h"
#include "platform/plist/exact_values.h"
#include "platform/plist/libplist_calls.h"
#include "platform/text/source_text.h"

namespace sdkwire {
namespace {

constexpr std::string_view binary_signature = "bplist00";
constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";
const std::string malformed_xml = "is not a property list: it is neither binary nor a well-formed XML property list";

// The parser underneath recurses once per nesting level and runs out of stack somewhere past 40000
// levels of XML or 100000 of binary (2.2.0 and 2.7.0 alike). These bounds keep far below that and
// far above any app property list, counting what is cheap to count before parsing: container tags
// of the XML form, objects of the binary form.
constexpr std::size_t max_xml_containers = 10000;
constexpr std::uint64_t max_binary_objects = 20000;
// Reading and writing the tree recurse as well.
constexpr std::size_t max_depth = 512;

struct NodeRelease {
    void operator()(void* node) const { plist_free(node); }
};
using OwnedNode = std::unique_ptr<void, NodeRelease>;

// Iterators and dictionary keys are the caller's to free with the standard free function, in
// every version.
struct MemoryRelease {
    void operator()(void* memory) const { std::free(memory); }
};
using OwnedMemory = std::unique_ptr<void, MemoryRelease>;

std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

struct ParsedList {
    OwnedNode root;
    ValuesSetAside set_aside;
    bool from_xml = false;
};

ParsedList parse_with_libplist(std::string_view bytes, const std::string& file) {
    if (bytes.empty()) throw Error::at(file, "is empty, not a property list");
    if (bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw Error::at(file, "is 4 GiB or larger, too large to be read as a property list");
    }
    plist_t root = nullptr;
    // 2.3.0 and later also return a status, which 2.2.0 does not; the root staying empty tells the
    // same on all of them.
    if (bytes.starts_with(binary_signature)) {
        // A count beyond the size of the file is a broken trailer, which the parser refuses itself.
        const auto trailer = binary_trailer(bytes);
        const std::uint64_t objects = trailer ? trailer->object_count : 0;
        if (objects > max_binary_objects && objects <= bytes.size()) {
            throw Error::at(file, "holds more than " + std::to_string(max_binary_objects) +
                                      " objects, far more than an app property list; not read");
        }
        // Needed with 2.2.0 and 2.7.0 alike.
        if (binary_texts_hold_nul(bytes)) {
            throw Error::at(file, "holds a text with a NUL character, which an app property list cannot hold");
        }
        ValuesSetAside set_aside = set_aside_binary_values(bytes, file);
        // The stand-ins add 9 bytes per value and 8 per object, well within 32 bits for a file
        // of at most 20000 objects; a larger one is refused by the parser as a broken trailer.
        if (set_aside.bytes.size() > std::numeric_limits<std::uint32_t>::max()) {
            throw Error::at(file, "is not a property list: its binary form cannot be read");
        }
        plist_from_bin(set_aside.bytes.data(), static_cast<std::uint32_t>(set_aside.bytes.size()), &root);
        if (!root) throw Error::at(file, "is not a property list: its binary form cannot be read");
        return {OwnedNode(root), std::move(set_aside), false};
    }
    if (bytes.starts_with(utf8_byte_order_mark)) bytes.remove_prefix(utf8_byte_order_mark.size());
    if (occurrences(bytes, "<dict") + occurrences(bytes, "<array") > max_xml_containers) {
        throw Error::at(file, "holds more than " + std::to_string(max_xml_containers) +
                                  " dictionaries and arrays, far more than an app property list; not read");
    }
    // XML has no NUL character, and libplist (2.2.0 and 2.7.0) would cut a text short at one.
    if (bytes.find('\0') != std::string_view::npos) {
        throw Error::at(file,
                        "is not a property list: it holds a NUL byte, which a UTF-8 XML property list cannot hold");
    }
    ValuesSetAside set_aside = set_aside_xml_values(bytes);
    if (set_aside.bytes.size() > std::numeric_limits<std::uint32_t>::max()) throw Error::at(file, malformed_xml);
    plist_from_xml(set_aside.bytes.data(), static_cast<std::uint32_t>(set_aside.bytes.size()), &root);
    if (!root) throw Error::at(file, malformed_xml);
    return {OwnedNode(root), std::move(set_aside), true};
}

// A key path as a user reads it: ["CFBundleURLTypes"][0]["CFBundleURLSchemes"], keys quoted with
// quotes, backslashes and control characters escaped.
std::string rendered_key_path(const std::vector<std::variant<const std::string*, std::size_t>>& path) {
    if (path.empty()) return "the root";
    std::string rendered;
    for (const auto& step : path) {
        if (const auto* index = std::get_if<std::size_t>(&step)) {
            rendered += '[' + std::to_string(*index) + ']';
            continue;
        }
        rendered += "[\"";
        for (const char c : *std::get<const std::string*>(step)) {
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

class TreeReader {
public:
    TreeReader(const std::string& file, const ParsedList& parsed)
        : file_(file), values_(parsed.set_aside.values), from_xml_(parsed.from_xml), seen_(values_.size(), false) {}

    PlistValue value(plist_t node, std::size_t depth) {
        switch (plist_get_node_type(node)) {
            case PLIST_BOOLEAN: {
                std::uint8_t flag = 0;
                plist_get_bool_val(node, &flag);
                return flag != 0;
            }
            case libplist::integer_type: return integer(node);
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
            case PLIST_DATE: return set_aside_value(node);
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
            case PLIST_ARRAY: return array(node, depth);
            case PLIST_DICT: return dictionary(node, depth);
            default: throw Error::at(file_, "holds a value of a kind that a property list cannot hold");
        }
    }

private:
    PlistDictionary dictionary(plist_t node, std::size_t depth) {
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
            path_.emplace_back(&key_text);
            PlistValue item_value = value(item, depth + 1);
            path_.pop_back();
            // A key given twice keeps its last value, as Apple's reader does.
            result.insert_or_assign(std::move(key_text), std::move(item_value));
        }
        return result;
    }

    PlistArray array(plist_t node, std::size_t depth) {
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
            path_.emplace_back(result.size());
            result.push_back(value(item, depth + 1));
            path_.pop_back();
        }
        return result;
    }

    // Binary integers of up to 64 bits, which libplist reads exactly; every XML integer, and
    // every binary one of 128 bits, has been set aside and stands as a date.
    PlistInteger integer(plist_t node) const {
        if (from_xml_) throw Error::at(file_, malformed_xml);
        std::uint64_t bits = 0;
        plist_get_uint_val(node, &bits);
        if (bits <= std::numeric_limits<std::int64_t>::max() || !libplist::integer_is_negative(node)) {
            return PlistInteger::of_unsigned(bits);
        }
        return {true, std::uint64_t{0} - bits};
    }

    // The value a stand-in date stands for. A date that is no stand-in, or (in XML, where no
    // element is shared) one met twice, would be a value that was not set aside.
    PlistValue set_aside_value(plist_t node) {
        const auto index = stand_in_index(libplist::whole_seconds_since_2001(node), values_.size());
        if (!index || (from_xml_ && seen_[*index])) {
            throw Error::at(file_,
                            from_xml_ ? malformed_xml : "is not a property list: its binary form cannot be read");
        }
        seen_[*index] = true;
        const ExactValue& exact = values_[*index];
        if (const auto* problem = std::get_if<std::string>(&exact.reading)) {
            throw Error::at(file_,
                            "the " + std::string(exact.kind) + " at " + rendered_key_path(path_) + " " + *problem);
        }
        if (const auto* number = std::get_if<PlistInteger>(&exact.reading)) return *number;
        return std::get<PlistDate>(exact.reading);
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
    const std::vector<ExactValue>& values_;
    bool from_xml_;
    std::vector<bool> seen_;
    std::vector<std::variant<const std::string*, std::size_t>> path_;
};

}  // namespace

PlistDictionary parse_property_list(std::string_view bytes, const std::string& file) {
    const ParsedList parsed = parse_with_libplist(bytes, file);
    PlistValue tree = TreeReader(file, parsed).value(parsed.root.get(), 0);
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
