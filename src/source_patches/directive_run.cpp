#include "source_patches/directive_run.h"

#include <algorithm>

namespace sdkwire {
namespace {

// The length of the whitespace character at `at` (ASCII and Unicode's, as the patterns' \s reads
// them in UTF-8), or 0.
std::size_t whitespace_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t index) {
        return index < text.size() ? static_cast<unsigned char>(text[index]) : 0u;
    };
    const unsigned first = byte(at);
    if (first == ' ' || (first >= '\t' && first <= '\r')) return 1;
    if (first == 0xC2 && (byte(at + 1) == 0x85 || byte(at + 1) == 0xA0)) return 2;
    if (first == 0xE1 && byte(at + 1) == 0x9A && byte(at + 2) == 0x80) return 3;  // U+1680
    if (first == 0xE2 && byte(at + 1) == 0x80) {
        const unsigned third = byte(at + 2);
        if ((third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF) return 3;
    }
    if (first == 0xE2 && byte(at + 1) == 0x81 && byte(at + 2) == 0x9F) return 3;  // U+205F
    if (first == 0xE3 && byte(at + 1) == 0x80 && byte(at + 2) == 0x80) return 3;  // U+3000
    return 0;
}

std::size_t past_whitespace(std::string_view text, std::size_t at) {
    while (at < text.size()) {
        const std::size_t length = whitespace_length(text, at);
        if (length == 0) break;
        at += length;
    }
    return at;
}

// One past the line end of the line that holds `at`, or nothing on a last line without one.
std::optional<std::size_t> past_line_end(std::string_view text, std::size_t at) {
    const std::size_t line_end = text.find('\n', at);
    if (line_end == std::string_view::npos) return std::nullopt;
    return line_end + 1;
}

bool bridge_block_marker_line(std::string_view text, std::size_t line_start) {
    const std::size_t line_end = std::min(text.find('\n', line_start), text.size());
    const std::string_view line = text.substr(line_start, line_end - line_start);
    return line == "// AUTO-ADDED BRIDGE INIT" || line == "// END AUTO-ADDED";
}

// A line of the run starting at `line_start`: where it ends, and else the first text that is not
// whitespace from there, which every line start before it would meet as well.
struct RunLine {
    std::optional<std::size_t> end;
    std::size_t first_text;
};

RunLine run_line_at(std::string_view text, std::size_t line_start) {
    if (text.substr(line_start, 2) == "//" && !bridge_block_marker_line(text, line_start)) {
        return {past_line_end(text, line_start), line_start};
    }
    const std::size_t first_text = past_whitespace(text, line_start);
    const std::string_view rest = text.substr(first_text);
    if (rest.starts_with("#import") || rest.starts_with("#include"))
        return {past_line_end(text, first_text), first_text};
    return {std::nullopt, first_text};
}

}  // namespace

std::optional<std::size_t> directive_run_end(std::string_view text) {
    std::size_t line_start = 0;
    std::optional<std::size_t> end;
    while (line_start < text.size() && !end) {
        const RunLine line = run_line_at(text, line_start);
        end = line.end;
        if (end) break;
        // Every line start up to the line of that text finds it too: go on from there.
        const std::optional<std::size_t> next = past_line_end(text, line_start);
        if (!next) return std::nullopt;
        const std::size_t text_line = line.first_text == 0 ? 0 : text.rfind('\n', line.first_text - 1) + 1;
        line_start = std::max(*next, line.first_text >= text.size() ? text.size() : text_line);
    }
    if (!end) return std::nullopt;
    while (*end < text.size()) {
        const RunLine line = run_line_at(text, *end);
        if (!line.end) break;
        end = line.end;
    }
    return end;
}

}  // namespace sdkwire
