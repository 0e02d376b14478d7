#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sdkwire {

// A whole number of the full property-list range: every 64-bit signed value and every unsigned one
// above it. Kept as sign and magnitude so that neither half of the range needs a wider type.
struct PlistInteger {
    bool negative = false;  // never set together with a zero magnitude
    std::uint64_t magnitude = 0;

    static PlistInteger of(std::int64_t value);
    static PlistInteger of_unsigned(std::uint64_t value);
    bool operator==(const PlistInteger&) const = default;
};

// A point in time, to the second: the XML form has no room for fractions.
struct PlistDate {
    std::chrono::sys_seconds time;
    bool operator==(const PlistDate&) const = default;
};

// Raw bytes, kept apart from text so that they are written as Base64.
struct PlistData {
    std::string bytes;
    bool operator==(const PlistData&) const = default;
};

struct PlistValue;
using PlistArray = std::vector<PlistValue>;
// Keys are UTF-8 and a std::string compares byte by byte, which is Unicode code point order.
using PlistDictionary = std::map<std::string, PlistValue, std::less<>>;

// One value of a property list. Strings are UTF-8.
struct PlistValue {
    using Content =
        std::variant<std::string, bool, PlistInteger, double, PlistDate, PlistData, PlistArray, PlistDictionary>;
    Content content;

    PlistValue(std::string text) : content(std::move(text)) {}
    PlistValue(const char* text) : content(std::string(text)) {}
    PlistValue(bool flag) : content(flag) {}
    PlistValue(PlistInteger number) : content(number) {}
    PlistValue(double number) : content(number) {}
    PlistValue(PlistDate date) : content(date) {}
    PlistValue(PlistData data) : content(std::move(data)) {}
    PlistValue(PlistArray array) : content(std::move(array)) {}
    PlistValue(PlistDictionary dictionary) : content(std::move(dictionary)) {}

    template <typename Kind>
    bool is() const {
        return std::holds_alternative<Kind>(content);
    }
    template <typename Kind>
    const Kind& as() const {
        return std::get<Kind>(content);
    }
    template <typename Kind>
    Kind& as() {
        return std::get<Kind>(content);
    }

    bool operator==(const PlistValue&) const = default;
};

// The kind of a value as a user reads it in a message: "string", "dictionary", ...
std::string kind_name(const PlistValue& value);

}  // namespace sdkwire
