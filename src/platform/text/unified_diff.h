#pragma once

// Line differences of two texts and their unified form, as `diff -u` writes it and `patch`
// reads it. The preview (SDKWIRE_PREVIEW) shows with it what a run would change.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sdkwire {

// One step of an edit script that turns the lines of one text into those of another.
struct LineEdit {
    enum class Kind { keep, remove, insert };
    Kind kind;
    std::size_t before_line;  // 0-based line of the first text (keep, remove); for insert, the lines kept so far
    std::size_t after_line;   // 0-based line of the second text (keep, insert); for remove, the lines kept so far
};

// The lines of a text, each with its line end; the last one lacks it when the text does not end
// in a line end. An empty text has no line.
std::vector<std::string_view> split_lines(std::string_view text);

// A shortest edit script (Myers, "An O(ND) Difference Algorithm and Its Variations", 1986) from
// `before` to `after`, every line of both named once, in order; within a run of changes the
// removals come before the insertions. Lines that occur once on each side are matched first
// (as patience diff does), which keeps a large file with scattered changes fast; where a stretch
// between such lines still differs in more than a few thousand lines, it is given as removed and
// inserted whole, which is a longer script but as valid.
std::vector<LineEdit> diff_lines(const std::vector<std::string_view>& before,
                                 const std::vector<std::string_view>& after);

// The unified diff of two texts: "--- <before_label>" and "+++ <after_label>", then hunks with
// `context` lines of context around each change, "\ No newline at end of file" after a last line
// without line end. Empty when the texts are equal.
std::string unified_diff(std::string_view before, std::string_view after, std::string_view before_label,
                         std::string_view after_label, std::size_t context = 3);

}  // namespace sdkwire
