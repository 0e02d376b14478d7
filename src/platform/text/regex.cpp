#include <pcre2.h>

#include "platform/text/regex.h"

#include <algorithm>
#include <cstdint>

#include "platform/diagnostics/error.h"

namespace sdkwire {

// The characters examined by the attempts of one search, or of every search of one replacement.
struct ScanBudget {
    std::size_t spent = 0;
    std::size_t attempt_start = 0;
    std::size_t furthest = 0;
};

namespace {

// Bounds on one search, far above what any source file needs, so that no subject can make a
// search run for minutes or eat the machine's memory. The library's own limits apply to one
// starting position at a time; a pattern that scans far ahead from every starting position (a
// leading `^\s*` over thousands of blank lines) stays within them and still takes time that grows
// with the square of the subject. The scan limit bounds the characters examined over all
// starting positions together.
constexpr std::uint32_t match_limit = 10'000'000;
constexpr std::uint32_t depth_limit = 1'000'000;
constexpr std::uint32_t heap_limit_kibibytes = 256 * 1024;
constexpr std::size_t scan_limit = 100'000'000;

struct MatchDataDeleter {
    void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct MatchContextDeleter {
    void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
struct CompileContextDeleter {
    void operator()(pcre2_compile_context* context) const { pcre2_compile_context_free(context); }
};

std::string error_text(int code) {
    PCRE2_UCHAR buffer[256];
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "error " + std::to_string(code);
    return reinterpret_cast<const char*>(buffer);
}

std::uint32_t compile_options(RegexFlags flags) {
    // Callouts before every item let the scan limit see how far each attempt reaches.
    std::uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_AUTO_CALLOUT;
    if (has_flag(flags, RegexFlags::multi_line)) options |= PCRE2_MULTILINE;
    if (has_flag(flags, RegexFlags::dot_all)) options |= PCRE2_DOTALL;
    if (has_flag(flags, RegexFlags::free_spacing)) options |= PCRE2_EXTENDED;
    return options;
}

CompiledPattern compile(std::string_view pattern, RegexFlags flags) {
    const std::unique_ptr<pcre2_compile_context, CompileContextDeleter> context(pcre2_compile_context_create(nullptr));
    if (!context) throw Error::plain("out of memory compiling a pattern");
    // Sources are read with LF line ends; fixing the convention keeps `$` and `.` independent of
    // how the library was built.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     compile_options(flags), &error_code, &error_offset, context.get());
    if (code == nullptr) {
        throw Error::plain("invalid pattern \"" + std::string(pattern) + "\" at offset " +
                           std::to_string(error_offset) + ": " + error_text(error_code));
    }
    return CompiledPattern(code,
                           [](const pcre2_code* compiled) { pcre2_code_free(const_cast<pcre2_code*>(compiled)); });
}

// Each attempt is charged for the furthest character it reached from its starting position.
int charge_scan(pcre2_callout_block* callout, void* data) {
    ScanBudget& budget = *static_cast<ScanBudget*>(data);
    if (callout->start_match != budget.attempt_start) {
        budget.spent += budget.furthest - budget.attempt_start;
        budget.attempt_start = callout->start_match;
        budget.furthest = callout->start_match;
    }
    budget.furthest = std::max<std::size_t>(budget.furthest, callout->current_position);
    return budget.spent + (budget.furthest - budget.attempt_start) > scan_limit ? PCRE2_ERROR_MATCHLIMIT : 0;
}

std::unique_ptr<pcre2_match_context, MatchContextDeleter> bounded_match_context(ScanBudget& budget) {
    std::unique_ptr<pcre2_match_context, MatchContextDeleter> context(pcre2_match_context_create(nullptr));
    if (!context) throw Error::plain("out of memory searching a text");
    pcre2_set_match_limit(context.get(), match_limit);
    pcre2_set_depth_limit(context.get(), depth_limit);
    pcre2_set_heap_limit(context.get(), heap_limit_kibibytes);
    pcre2_set_callout(context.get(), charge_scan, &budget);
    return context;
}

// The length in bytes of the UTF-8 character that starts at `offset`.
std::size_t character_length(std::string_view text, std::size_t offset) {
    std::size_t length = 1;
    while (offset + length < text.size() && (static_cast<unsigned char>(text[offset + length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

}  // namespace

RegexMatch::RegexMatch(CompiledPattern pattern, std::string_view subject,
                       std::vector<std::optional<std::pair<std::size_t, std::size_t>>> groups)
    : pattern_(std::move(pattern)), subject_(subject), groups_(std::move(groups)) {}

bool RegexMatch::took_part(std::size_t number) const { return number < groups_.size() && groups_[number].has_value(); }

std::string_view RegexMatch::group(std::size_t number) const {
    if (!took_part(number)) return {};
    const auto [first, last] = *groups_[number];
    return subject_.substr(first, last - first);
}

std::string_view RegexMatch::group(std::string_view name) const {
    const std::string terminated(name);
    const int number =
        pcre2_substring_number_from_name(pattern_.get(), reinterpret_cast<PCRE2_SPTR>(terminated.c_str()));
    if (number < 0) throw Error::plain("the pattern has no group named \"" + terminated + "\"");
    return group(static_cast<std::size_t>(number));
}

Regex::Regex(std::string_view pattern, RegexFlags flags) : code_(compile(pattern, flags)) {}

std::optional<RegexMatch> Regex::search_from(std::string_view subject, std::size_t start, unsigned options,
                                             ScanBudget& budget) const {
    const std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(
        pcre2_match_data_create_from_pattern(code_.get(), nullptr));
    const auto context = bounded_match_context(budget);
    if (!data) throw Error::plain("out of memory searching a text");
    const int result = pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start,
                                   options, data.get(), context.get());
    if (result == PCRE2_ERROR_NOMATCH) return std::nullopt;
    if (result == PCRE2_ERROR_MATCHLIMIT || result == PCRE2_ERROR_DEPTHLIMIT || result == PCRE2_ERROR_HEAPLIMIT ||
        result == PCRE2_ERROR_NOMEMORY) {
        throw Error::plain("too large or too repetitive to search (" + error_text(result) + ")");
    }
    if (result < 0) throw Error::plain("cannot be searched: " + error_text(result));

    const PCRE2_SIZE* offsets = pcre2_get_ovector_pointer(data.get());
    const std::uint32_t pairs = pcre2_get_ovector_count(data.get());
    std::vector<std::optional<std::pair<std::size_t, std::size_t>>> groups(pairs);
    for (std::uint32_t index = 0; index < pairs; ++index) {
        if (offsets[2 * index] != PCRE2_UNSET) groups[index] = std::pair{offsets[2 * index], offsets[2 * index + 1]};
    }
    return RegexMatch(code_, subject, std::move(groups));
}

std::optional<RegexMatch> Regex::search(std::string_view subject) const {
    ScanBudget budget;
    return search_from(subject, 0, 0, budget);
}

std::string Regex::replace_first(std::string_view subject, const Replacement& replacement) const {
    return replace(subject, replacement, false);
}

std::string Regex::replace_all(std::string_view subject, const Replacement& replacement) const {
    return replace(subject, replacement, true);
}

std::string Regex::replace(std::string_view subject, const Replacement& replacement, bool every_match) const {
    std::string result;
    std::size_t copied_up_to = 0;
    std::size_t start = 0;
    // The subject's encoding is checked by the first search only; later ones start on character
    // boundaries of the same subject.
    unsigned options = 0;
    bool after_empty_match = false;
    ScanBudget budget;
    while (start <= subject.size()) {
        std::optional<RegexMatch> match = search_from(
            subject, start, after_empty_match ? options | PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : options, budget);
        options = PCRE2_NO_UTF_CHECK;
        if (!match) {
            // After an empty match, an empty match at the same place is not taken twice: move on
            // by one character and search normally.
            if (!after_empty_match || start == subject.size()) break;
            start += character_length(subject, start);
            after_empty_match = false;
            continue;
        }
        result.append(subject.substr(copied_up_to, match->begin() - copied_up_to));
        result += replacement(*match);
        copied_up_to = match->end();
        if (!every_match) break;
        start = match->end();
        after_empty_match = match->begin() == match->end();
    }
    result.append(subject.substr(copied_up_to));
    return result;
}

std::string_view trim_whitespace(std::string_view text) {
    static const Regex leading(R"(\A\s*)");
    static const Regex one_whitespace(R"(\A\s\z)");
    text.remove_prefix(leading.search(text)->end());
    while (!text.empty()) {
        std::size_t last = text.size() - 1;
        while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
        if (!one_whitespace.found_in(text.substr(last))) break;
        text.remove_suffix(text.size() - last);
    }
    return text;
}

}  // namespace sdkwire
