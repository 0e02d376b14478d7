#include "platform/xcodeproj/setting_parts.h"

#include <algorithm>

namespace sdkwire::pbx {

namespace {

std::size_t start_of_part(std::string_view text, std::size_t pos) {
    while (pos < text.size() && is_setting_blank(text[pos])) ++pos;
    return pos;
}

std::size_t end_of_part(std::string_view text, std::size_t pos) {
    char quote = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '\\') {
            ++pos;
        } else if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (is_setting_blank(c)) {
            break;
        }
    }
    return std::min(pos, text.size());
}

}  // namespace

bool is_setting_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::vector<std::string_view> setting_parts(std::string_view text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = start_of_part(text, 0); start < text.size();) {
        const std::size_t end = end_of_part(text, start);
        parts.push_back(text.substr(start, end - start));
        start = start_of_part(text, end);
    }
    return parts;
}

bool has_setting_part(std::string_view text, std::string_view part) {
    const std::vector<std::string_view> parts = setting_parts(text);
    return std::find(parts.begin(), parts.end(), part) != parts.end();
}

std::string without_setting_part(std::string_view text, std::string_view part) {
    std::string result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = start_of_part(text, pos);
        std::size_t end = end_of_part(text, start);
        const std::string_view word = text.substr(start, end - start);
        if (word != part || word.empty()) {
            result.append(text.substr(pos, end - pos));
        } else if (pos == 0) {
            end = start_of_part(text, end);
        }
        pos = end;
    }
    return result;
}

}  // namespace sdkwire::pbx
