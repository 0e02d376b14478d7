#pragma once

#include <compare>
#include <optional>
#include <string_view>

namespace sdkwire {

// Compares two version numbers part by part, as numbers, so that "9.0" comes before "12.0"; a
// part that one of them lacks counts as 0 ("12" equals "12.0"). Nothing when either is not
// whole numbers joined by dots (a build variable, say).
std::optional<std::strong_ordering> compare_versions(std::string_view a, std::string_view b);

// Whether `a` is a lower version than `b`; false where either is no version.
bool version_below(std::string_view a, std::string_view b);

}  // namespace sdkwire
