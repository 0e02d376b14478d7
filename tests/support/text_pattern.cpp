#include "support/text_pattern.h"

namespace sdkwire::testing {

bool matches(std::string_view text, std::string_view pattern) {
    constexpr std::string_view any = "…";
    const auto first = pattern.find(any);
    if (first == std::string_view::npos) return text == pattern;
    if (!text.starts_with(pattern.substr(0, first))) return false;
    text.remove_prefix(first);
    pattern.remove_prefix(first + any.size());
    for (std::size_t at = 0; at <= text.size(); ++at)
        if (matches(text.substr(at), pattern)) return true;
    return false;
}

}  // namespace sdkwire::testing
