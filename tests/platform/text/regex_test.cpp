#include "platform/text/regex.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/diagnostics/error.h"

namespace sdkwire {
namespace {

std::optional<std::string> first_match(const char* pattern, RegexFlags flags, std::string_view subject) {
    const auto match = Regex(pattern, flags).search(subject);
    if (!match) return std::nullopt;
    return std::string(match->text());
}

TEST(Regex, ModesMeanWhatTheySay) {
    constexpr auto none = RegexFlags::none;
    constexpr auto lines = RegexFlags::multi_line;
    constexpr auto dot_all = RegexFlags::dot_all;
    constexpr auto spacing = RegexFlags::free_spacing;
    const struct {
        const char* pattern;
        RegexFlags flags;
        const char* subject;
        std::optional<std::string> expected;
    } cases[] = {
        {"^b", none, "a\nb", std::nullopt},
        {"^b", lines, "a\nb", "b"},
        {"a$", none, "a\nb", std::nullopt},
        {"a$", lines, "a\nb", "a"},
        // Without multi-line, `$` still matches before a final line end.
        {"a$", none, "a\n", "a"},
        {"a.b", none, "a\nb", std::nullopt},
        {"a.b", dot_all, "a\nb", "a\nb"},
        // A lazy dot that may cross line ends still stops at the first line end before `$\n`.
        {".*?$\n", lines | dot_all, "ab\ncd\n", "ab\n"},
        {"a b", spacing, "a b ab", "ab"},
        {"a # a comment\n b", spacing, "a b ab", "ab"},
        // Escaped, a space stays significant in free spacing.
        {R"(a\ b)", spacing, "ab a b", "a b"},
        {"a[ ]b", spacing, "ab a b", "a b"},
        // A brace that opens no quantifier is a literal brace.
        {R"((a\s*{[^}]*?)(x))", spacing | dot_all, "a {b\ncx}", "a {b\ncx"},
        {R"(\s*})", none, "a  }", "  }"},
        {"(?=\n@end)", lines, "x\n@end", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(first_match(c.pattern, c.flags, c.subject), c.expected) << c.pattern << " on " << c.subject;
    }
}

TEST(Regex, WhitespaceAndWordClassesAreUnicodeAware) {
    const struct {
        const char* pattern;
        const char* character;
        bool matches;
    } cases[] = {
        {R"(\A\s\z)", "\u00a0", true},  // no-break space
        {R"(\A\s\z)", "\u2028", true},  // line separator
        {R"(\A\s\z)", "\u3000", true},  // ideographic space
        {R"(\A\s\z)", "\u0085", true},  // next line
        {R"(\A\s\z)", "\v", true},
        {R"(\A\s\z)", "\x1c", false},    // file separator: a control character, not whitespace
        {R"(\A\s\z)", "\u200b", false},  // zero width space: not whitespace
        {R"(\A\w\z)", "\u00e9", true},
        {R"(\A\w\z)", "\u4e2d", true},
        {R"(\A\w\z)", "\u0663", true},  // Arabic-Indic digit three
        {R"(\A\w\z)", "_", true},
        {R"(\A\w\z)", "-", false},
        {R"(\A\w\z)", "+", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Regex(c.pattern).found_in(c.character), c.matches) << c.pattern << " on U+" << c.character;
    }
}

TEST(Regex, GivesNumberedAndNamedGroups) {
    const Regex pattern(R"((?P<key>\w+)=(\d+)?;)");
    const auto match = pattern.search("-- größe=;");
    ASSERT_TRUE(match);
    EXPECT_EQ(match->text(), "größe=;");
    EXPECT_EQ(match->begin(), 3U);
    EXPECT_EQ(match->group(1), "größe");
    EXPECT_EQ(match->group("key"), "größe");
    EXPECT_FALSE(match->took_part(2));
    EXPECT_EQ(match->group(2), "");
    EXPECT_FALSE(match->took_part(7));
    EXPECT_THROW((void)match->group("missing"), Error);
}

TEST(Regex, ReplacesByComputedTextInsertedLiterally) {
    const Regex pair(R"((\w)(\d))");
    const auto swapped = [](const RegexMatch& match) {
        return std::string(match.group(2)) + std::string(match.group(1)) + R"($1\1${2}\n)";
    };
    EXPECT_EQ(pair.replace_first("a1 b2", swapped), R"(1a$1\1${2}\n b2)");
    EXPECT_EQ(pair.replace_all("a1 b2", swapped), R"(1a$1\1${2}\n 2b$1\1${2}\n)");
    EXPECT_EQ(pair.replace_all("no pairs", swapped), "no pairs");
}

TEST(Regex, ReplaceAllTakesEachEmptyMatchOnce) {
    const auto dash = [](const RegexMatch&) { return std::string("-"); };
    const struct {
        const char* pattern;
        const char* subject;
        const char* expected;
    } cases[] = {
        {"x*", "abxd", "-a-b--d-"},
        {"x*", "", "-"},
        {"x*", "éx中", "-é--中-"},
        {"(?=b)", "abab", "a-ba-b"},
    };
    for (const auto& c : cases) EXPECT_EQ(Regex(c.pattern).replace_all(c.subject, dash), c.expected) << c.pattern;
}

TEST(Regex, StopsRunawaySearchesWithAnError) {
    const Regex nested(R"((a+)+$)");
    const std::string subject = std::string(64, 'a') + "b";
    EXPECT_THROW((void)nested.search(subject), Error);
}

TEST(Regex, RefusesBadPatternsAndBadSubjects) {
    EXPECT_THROW(Regex("(unclosed"), Error);
    EXPECT_THROW((void)Regex("a").search("\xff"
                                         "a"),
                 Error);
    EXPECT_THROW((void)Regex("a").replace_all("\xc3", [](const RegexMatch&) { return std::string(); }), Error);
}

TEST(TrimWhitespace, TakesUnicodeWhitespaceOffBothEnds) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"  a b \n", "a b"},
        {"\n\t UIApplicationDelegate,\n    Other \n", "UIApplicationDelegate,\n    Other"},
        {"\u00a0\u3000x\u2028", "x"},
        {"中文 ", "中文"},
        {" \n ", ""},
        {"", ""},
        {"\x1c"
         "a"
         "\x1c",
         "\x1c"
         "a"
         "\x1c"},
    };
    for (const auto& c : cases) EXPECT_EQ(trim_whitespace(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace sdkwire
