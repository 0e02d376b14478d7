#include "platform/plist/property_list.h"

namespace sdkwire {

PlistInteger PlistInteger::of(std::int64_t value) {
    if (value >= 0) return {false, static_cast<std::uint64_t>(value)};
    // Negating in unsigned arithmetic also covers the lowest value, whose magnitude has no signed form.
    return {true, std::uint64_t{0} - static_cast<std::uint64_t>(value)};
}

PlistInteger PlistInteger::of_unsigned(std::uint64_t value) { return {false, value}; }

std::string kind_name(const PlistValue& value) {
    struct Namer {
        std::string operator()(const std::string&) const { return "string"; }
        std::string operator()(bool) const { return "boolean"; }
        std::string operator()(const PlistInteger&) const { return "integer"; }
        std::string operator()(double) const { return "real"; }
        std::string operator()(const PlistDate&) const { return "date"; }
        std::string operator()(const PlistData&) const { return "data"; }
        std::string operator()(const PlistArray&) const { return "array"; }
        std::string operator()(const PlistDictionary&) const { return "dictionary"; }
    };
    return std::visit(Namer{}, value.content);
}

}  // namespace sdkwire
