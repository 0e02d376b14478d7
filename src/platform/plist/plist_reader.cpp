/*
 * Picks a reader for a property list by its first bytes and insists that the root is a dictionary.
 * The path form fetches the bytes through the disk and hands them to the in-memory form, which has
 * them read as binary or as XML and then moves the root dictionary out of the finished tree.
 */
#include "platform/plist/plist_reader.h"

#include <utility>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/plist/binary_plist_reader.h"
#include "platform/plist/xml_plist_reader.h"

namespace sdkwire {
namespace {

constexpr std::string_view binary_signature = "bplist00";
constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

// Matches plain text anywhere, XML comments included, so the sum checked against the limit below
// can exceed the number of real containers.
std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

PlistValue read_either_form(std::string_view bytes, const std::string& file, RepeatedKeys repeated) {
    if (bytes.empty()) throw Error::at(file, "is empty, not a property list");
    // Tested before the NUL check further down, because a binary property list normally holds zero
    // bytes.
    if (bytes.starts_with(binary_signature)) return read_binary_property_list(bytes, file, repeated);
    if (bytes.starts_with(utf8_byte_order_mark)) bytes.remove_prefix(utf8_byte_order_mark.size());
    // Counted before reading, as cheaply as it can be: a file of more is refused whole.
    if (occurrences(bytes, "<dict") + occurrences(bytes, "<array") > max_xml_containers) {
        throw Error::at(file, "holds more than " + std::to_string(max_xml_containers) +
                                  " dictionaries and arrays, far more than an app property list; not read");
    }
    // XML in UTF-16 ends here too, since each of its ASCII characters carries a zero byte.
    if (bytes.find('\0') != std::string_view::npos) {
        throw Error::at(file,
                        "is not a property list: it holds a NUL byte, which a UTF-8 XML property list cannot hold");
    }
    return read_xml_property_list(bytes, file, repeated);
}

}  // namespace

PlistDictionary parse_property_list(std::string_view bytes, const std::string& file, RepeatedKeys repeated) {
    PlistValue tree = read_either_form(bytes, file, repeated);
    if (!tree.is<PlistDictionary>()) {
        throw Error::at(file,
                        "has a root of kind " + kind_name(tree) + ", where an app property list has a dictionary");
    }
    return std::move(tree.as<PlistDictionary>());
}

PlistDictionary read_property_list(const std::string& path, RepeatedKeys repeated) {
    return parse_property_list(disk().read_file(path), path, repeated);
}

}  // namespace sdkwire
