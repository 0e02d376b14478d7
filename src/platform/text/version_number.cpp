#include "platform/text/version_number.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace sdkwire {
namespace {

std::optional<std::vector<std::uint64_t>> version_parts(std::string_view text) {
    constexpr std::uint64_t largest_part = 1'000'000'000;  // beyond any version; keeps the sum from overflowing
    std::vector<std::uint64_t> parts;
    std::uint64_t part = 0;
    bool digits = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            part = part * 10 + static_cast<std::uint64_t>(c - '0');
            if (part > largest_part) return std::nullopt;
            digits = true;
        } else if (c == '.' && digits) {
            parts.push_back(part);
            part = 0;
            digits = false;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    parts.push_back(part);
    return parts;
}

}  // namespace

std::optional<std::strong_ordering> compare_versions(std::string_view a, std::string_view b) {
    const auto left = version_parts(a);
    const auto right = version_parts(b);
    if (!left || !right) return std::nullopt;
    for (std::size_t index = 0; index < std::max(left->size(), right->size()); ++index) {
        const std::uint64_t l = index < left->size() ? (*left)[index] : 0;
        const std::uint64_t r = index < right->size() ? (*right)[index] : 0;
        if (l != r) return l <=> r;
    }
    return std::strong_ordering::equal;
}

bool version_below(std::string_view a, std::string_view b) {
    const auto order = compare_versions(a, b);
    return order && *order == std::strong_ordering::less;
}

}  // namespace sdkwire
