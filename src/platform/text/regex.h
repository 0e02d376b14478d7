#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct pcre2_real_code_8;

namespace sdkwire {

// Modes a pattern is compiled with. Every pattern is also compiled Unicode-aware: `\s` and `\w`
// take in Unicode whitespace, letters and digits, and the subject is read as UTF-8.
enum class RegexFlags : unsigned {
    none = 0,
    multi_line = 1U << 0,    // `^` and `$` also match at the start and end of every line
    dot_all = 1U << 1,       // `.` also matches a line end
    free_spacing = 1U << 2,  // unescaped whitespace and `#` comments in the pattern are ignored
};

constexpr RegexFlags operator|(RegexFlags left, RegexFlags right) {
    return static_cast<RegexFlags>(static_cast<unsigned>(left) | static_cast<unsigned>(right));
}

constexpr bool has_flag(RegexFlags set, RegexFlags flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

struct ScanBudget;

using CompiledPattern = std::shared_ptr<const pcre2_real_code_8>;

// One match: offsets into the subject it was found in, which must outlive it.
class RegexMatch {
public:
    RegexMatch(CompiledPattern pattern, std::string_view subject,
               std::vector<std::optional<std::pair<std::size_t, std::size_t>>> groups);

    std::size_t begin() const { return groups_[0]->first; }
    std::size_t end() const { return groups_[0]->second; }
    std::string_view text() const { return group(0); }

    // Empty when the group took no part in the match; group 0 is the whole match.
    std::string_view group(std::size_t number) const;
    std::string_view group(std::string_view name) const;
    bool took_part(std::size_t number) const;

private:
    CompiledPattern pattern_;
    std::string_view subject_;
    std::vector<std::optional<std::pair<std::size_t, std::size_t>>> groups_;
};

// A pattern compiled once. Searches are bounded: a search that would take too long or too much
// memory stops with an Error instead of hanging.
class Regex {
public:
    explicit Regex(std::string_view pattern, RegexFlags flags = RegexFlags::none);

    // The text put in place of a match; inserted literally, with no group references expanded.
    using Replacement = std::function<std::string(const RegexMatch&)>;

    std::optional<RegexMatch> search(std::string_view subject) const;
    bool found_in(std::string_view subject) const { return search(subject).has_value(); }
    std::string replace_first(std::string_view subject, const Replacement& replacement) const;
    // Every non-overlapping match, from the start of the subject.
    std::string replace_all(std::string_view subject, const Replacement& replacement) const;

private:
    std::optional<RegexMatch> search_from(std::string_view subject, std::size_t start, unsigned options,
                                          ScanBudget& budget) const;
    std::string replace(std::string_view subject, const Replacement& replacement, bool every_match) const;

    CompiledPattern code_;
};

// The text without the characters that `\s` matches at its start and its end.
std::string_view trim_whitespace(std::string_view text);

}  // namespace sdkwire
