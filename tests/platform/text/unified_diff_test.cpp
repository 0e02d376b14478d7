#include "platform/text/unified_diff.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace sdkwire {
namespace {

// Applies a unified diff the way patch does, strictly: every context and removed line must stand
// where the hunk says. A mismatch fails the test.
std::string patched(const std::string& before, const std::string& diff) {
    const std::vector<std::string_view> old_lines = split_lines(before);
    std::vector<std::string_view> lines = split_lines(diff);
    std::string result;
    std::size_t next_old = 0;  // 0-based
    std::size_t i = 2;         // past the two header lines
    // A line and the "\ No newline" mark after it make one line without its line end.
    const auto body = [&](std::size_t at) {
        std::string text(lines[at].substr(1));
        if (at + 1 < lines.size() && lines[at + 1].starts_with("\\ ")) text.pop_back();
        return text;
    };
    while (i < lines.size()) {
        const std::string_view header = lines[i++];
        EXPECT_TRUE(header.starts_with("@@ -")) << header;
        std::size_t start = std::stoul(std::string(header.substr(4)));
        std::size_t count = 1;
        if (const auto comma = header.find(','); comma != std::string_view::npos && comma < header.find(' ', 4))
            count = std::stoul(std::string(header.substr(comma + 1)));
        const std::size_t first = count == 0 ? start : start - 1;
        while (next_old < first) result += old_lines[next_old++];
        while (i < lines.size() && !lines[i].starts_with("@@")) {
            const char mark = lines[i][0];
            if (mark == '\\') {
                ++i;
                continue;
            }
            if (mark == ' ' || mark == '-') {
                EXPECT_LT(next_old, old_lines.size());
                if (next_old < old_lines.size()) {
                    EXPECT_EQ(std::string(old_lines[next_old]), body(i));
                }
                if (mark == ' ') result += body(i);
                ++next_old;
            } else {
                EXPECT_EQ(mark, '+');
                result += body(i);
            }
            ++i;
        }
    }
    while (next_old < old_lines.size()) result += old_lines[next_old++];
    return result;
}

std::string numbered_lines(int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST(UnifiedDiff, WritesTheFormThatDiffWrites) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;
        std::string diff;  // after the two header lines
    };
    const std::vector<Case> cases = {
        {"equal texts give nothing", "a\nb\n", "a\nb\n", ""},
        {"a line changed in the middle, three lines of context", numbered_lines(1, 9),
         numbered_lines(1, 4) + "five\n" + numbered_lines(6, 9),
         "@@ -2,7 +2,7 @@\n line 2\n line 3\n line 4\n-line 5\n+five\n line 6\n line 7\n line 8\n"},
        {"a line added at the start", "a\nb\n", "new\na\nb\n", "@@ -1,2 +1,3 @@\n+new\n a\n b\n"},
        {"lines removed at the end", "a\nb\nc\nd\n", "a\n", "@@ -1,4 +1 @@\n a\n-b\n-c\n-d\n"},
        {"into an empty text", "", "a\nb\n", "@@ -0,0 +1,2 @@\n+a\n+b\n"},
        {"to an empty text", "a\n", "", "@@ -1 +0,0 @@\n-a\n"},
        {"a last line gains its line end", "a\nb", "a\nb\n",
         "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
        {"a last line loses it", "a\n", "a\nz", "@@ -1 +1,2 @@\n a\n+z\n\\ No newline at end of file\n"},
        {"removals come before insertions within a change", "a\nb\nc\n", "a\nx\ny\nc\n",
         "@@ -1,3 +1,4 @@\n a\n-b\n+x\n+y\n c\n"},
        {"changes six lines apart share one hunk", numbered_lines(1, 12),
         "first\n" + numbered_lines(2, 7) + "eighth\n" + numbered_lines(9, 12),
         "@@ -1,11 +1,11 @@\n-line 1\n+first\n line 2\n line 3\n line 4\n line 5\n line 6\n line 7\n-line 8\n+eighth\n"
         " line 9\n line 10\n line 11\n"},
        {"changes seven lines apart get two", numbered_lines(1, 13),
         "first\n" + numbered_lines(2, 8) + "ninth\n" + numbered_lines(10, 13),
         "@@ -1,4 +1,4 @@\n-line 1\n+first\n line 2\n line 3\n line 4\n"
         "@@ -6,7 +6,7 @@\n line 6\n line 7\n line 8\n-line 9\n+ninth\n line 10\n line 11\n line 12\n"},
    };
    for (const Case& c : cases) {
        const std::string diff = unified_diff(c.before, c.after, "a/f", "b/f");
        if (c.diff.empty()) {
            EXPECT_EQ(diff, "") << c.name;
            continue;
        }
        EXPECT_EQ(diff, "--- a/f\n+++ b/f\n" + c.diff) << c.name;
        EXPECT_EQ(patched(c.before, diff), c.after) << c.name;
    }
}

TEST(UnifiedDiff, ContextCanBeChosen) {
    EXPECT_EQ(unified_diff(numbered_lines(1, 5), numbered_lines(1, 2) + "x\n" + numbered_lines(4, 5), "a", "b", 0),
              "--- a\n+++ b\n@@ -3 +3 @@\n-line 3\n+x\n");
}

TEST(UnifiedDiff, ShortestScriptWhereNoLineIsUnique) {
    // Myers' own example: seven edits turn ABCABBA into CBABAC.
    const std::vector<std::string_view> before = {"A", "B", "C", "A", "B", "B", "A"};
    const std::vector<std::string_view> after = {"C", "B", "A", "B", "A", "C"};
    const std::vector<LineEdit> edits = diff_lines(before, after);
    std::size_t changes = 0;
    std::size_t x = 0, y = 0;
    for (const LineEdit& edit : edits) {
        switch (edit.kind) {
            case LineEdit::Kind::keep:
                EXPECT_EQ(before[edit.before_line], after[edit.after_line]);
                EXPECT_EQ(edit.before_line, x++);
                EXPECT_EQ(edit.after_line, y++);
                break;
            case LineEdit::Kind::remove:
                EXPECT_EQ(edit.before_line, x++);
                ++changes;
                break;
            case LineEdit::Kind::insert:
                EXPECT_EQ(edit.after_line, y++);
                ++changes;
                break;
        }
    }
    EXPECT_EQ(changes, 5u);
    EXPECT_EQ(x, before.size());
    EXPECT_EQ(y, after.size());
}

TEST(UnifiedDiff, AppliesBackToTheSecondTextOnRandomEdits) {
    std::mt19937 random(14);
    const std::vector<std::string> alphabet = {"a\n", "b\n", "c\n", "}\n", "\n", "unique\n", "x"};
    const auto text_of = [&](std::size_t lines) {
        std::string text;
        for (std::size_t i = 0; i < lines; ++i) text += alphabet[random() % (alphabet.size() - 1)];
        if (random() % 4 == 0) text += alphabet.back();
        return text;
    };
    for (int trial = 0; trial < 500; ++trial) {
        std::string before = text_of(random() % 40);
        std::string after = before;
        for (int edit = static_cast<int>(random() % 6); edit > 0; --edit) {
            const std::size_t at = after.empty() ? 0 : random() % after.size();
            if (random() % 2) {
                after.insert(at, text_of(1 + random() % 3));
            } else {
                after.erase(at, random() % 8);
            }
        }
        const std::string diff = unified_diff(before, after, "a", "b", trial % 4);
        ASSERT_EQ(patched(before, diff), after) << "trial " << trial << "\n" << diff;
    }
}

TEST(UnifiedDiff, LargeFileWithScatteredChangesIsQuick) {
    // A project file of some 200,000 lines with a few thousand lines added all over it.
    std::string before;
    std::string after;
    for (int i = 0; i < 200000; ++i) {
        const std::string line = "\t\t" + std::to_string(i * 7919) + " = {isa = PBXBuildFile; };\n";
        before += line;
        after += line;
        if (i % 50 == 0) after += "\t\tadded " + std::to_string(i) + "\n";
        if (i % 1000 == 0) after += "\t\t);\n";
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string diff = unified_diff(before, after, "a", "b");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), 5.0);
    EXPECT_EQ(patched(before, diff), after);
}

}  // namespace
}  // namespace sdkwire
