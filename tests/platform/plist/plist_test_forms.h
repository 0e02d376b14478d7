#pragma once

#include <plist/plist.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plist/libplist_calls.h"
#include "platform/plist/property_list.h"

namespace sdkwire::testing {

// A whole XML property list around `body`, the root element.
inline std::string xml_plist(std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + std::string(body) + "\n</plist>\n";
}

// The binary form of an XML property list, as libplist writes it.
inline std::string binary_form_by_libplist(const std::string& xml) {
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<std::uint32_t>(xml.size()), &root);
    if (!root) return {};
    char* bytes = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    std::string binary(bytes, length);
    libplist::free_binary(bytes);
    plist_free(root);
    return binary;
}

// The bytes of a number, most significant first.
inline std::string big_endian(std::uint64_t value, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[size - 1 - i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A whole binary property list of these objects, object 0 its root, references 4 bytes wide. The
// trailer gives offsets of `offset_size` bytes and `claimed_count` objects (when not 0).
inline std::string binary_plist(const std::vector<std::string>& objects, char offset_size = 4,
                                std::uint64_t claimed_count = 0) {
    std::string bytes = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(bytes.size());
        bytes += object;
    }
    const std::uint64_t table = bytes.size();
    const auto width = static_cast<std::size_t>(offset_size > 0 && offset_size <= 8 ? offset_size : 1);
    for (const auto offset : offsets) bytes += big_endian(offset, width);
    bytes += std::string(6, '\0') + offset_size + '\x04';
    bytes +=
        big_endian(claimed_count != 0 ? claimed_count : objects.size(), 8) + big_endian(0, 8) + big_endian(table, 8);
    return bytes;
}

// Bytes as two hexadecimal digits each, for messages.
inline std::string hex_bytes(std::string_view bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string hex;
    for (const char byte : bytes) {
        hex += digits[static_cast<unsigned char>(byte) >> 4];
        hex += digits[static_cast<unsigned char>(byte) & 0xF];
    }
    return hex;
}

inline PlistDate date_at(int year, unsigned month, unsigned day, int hours, int minutes, int seconds) {
    const std::chrono::sys_days calendar_day{std::chrono::year{year} / std::chrono::month{month} /
                                             std::chrono::day{day}};
    return {calendar_day + std::chrono::hours{hours} + std::chrono::minutes{minutes} + std::chrono::seconds{seconds}};
}

}  // namespace sdkwire::testing
