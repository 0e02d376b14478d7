#pragma once

#include <plist/plist.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/property_list.h"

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
    plist_to_bin_free(bytes);
    plist_free(root);
    return binary;
}

inline PlistDate date_at(int year, unsigned month, unsigned day, int hours, int minutes, int seconds) {
    const std::chrono::sys_days calendar_day{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
    return {calendar_day + std::chrono::hours{hours} + std::chrono::minutes{minutes} + std::chrono::seconds{seconds}};
}

}  // namespace sdkwire::testing
