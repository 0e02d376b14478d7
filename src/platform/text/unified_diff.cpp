/*
 * Compares two texts line by line and prints the difference as unified diff hunks. Both texts are
 * cut into views of their lines, and equal lines on either side get the same number, so that
 * numbers are compared instead of strings. The comparison strips what both ends share, splits the
 * rest at lines unique on both sides, and searches for a shortest script where no such split is
 * made. The edits gather in one list in text order, which is regrouped once complete and then cut
 * into hunks. The line views borrow from the caller's texts, which must outlive them.
 */
#include "platform/text/unified_diff.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace sdkwire {
namespace {

using LineId = std::uint32_t;

// Beyond this many differing lines in one stretch the shortest script is not searched for: the
// search's memory grows with the square of the differences.
constexpr std::size_t max_differences = 2000;
// Deeper than this the anchoring gives up and the stretch is searched as it is.
constexpr int max_anchor_depth = 64;

// Half-open, in line indexes of the whole text rather than of the enclosing stretch.
struct Range {
    std::size_t begin;
    std::size_t end;
    std::size_t size() const { return end - begin; }
};

// Good for one run, since the edits accumulate in a member. Every id must be below `distinct`,
// because ids index the count and position tables directly.
class LineDiff {
public:
    LineDiff(std::vector<LineId> before, std::vector<LineId> after, std::size_t distinct)
        : a_(std::move(before)),
          b_(std::move(after)),
          count_a_(distinct, 0),
          count_b_(distinct, 0),
          position_a_(distinct, 0),
          position_b_(distinct, 0) {}

    std::vector<LineEdit> run() {
        // Regrouping waits for the whole list: neighbouring stretches can each end or begin with
        // changes, and these form one run only after they are joined.
        diff({0, a_.size()}, {0, b_.size()}, 0);
        return removals_first(edits_);
    }

private:
    void keep(std::size_t x, std::size_t y) { edits_.push_back({LineEdit::Kind::keep, x, y}); }
    void remove(std::size_t x, std::size_t y) { edits_.push_back({LineEdit::Kind::remove, x, y}); }
    void insert(std::size_t x, std::size_t y) { edits_.push_back({LineEdit::Kind::insert, x, y}); }

    // Appends the edits for the two stretches in text order. The shared start is written at once,
    // the shared end is held back until the middle is done; recursive calls rely on this order.
    void diff(Range a, Range b, int depth) {
        std::size_t prefix = 0;
        while (prefix < a.size() && prefix < b.size() && a_[a.begin + prefix] == b_[b.begin + prefix]) ++prefix;
        for (std::size_t i = 0; i < prefix; ++i) keep(a.begin + i, b.begin + i);
        a.begin += prefix;
        b.begin += prefix;
        // Measured after the shared start is cut off, so no line is matched twice: for "x" against
        // "x x" the prefix takes the one x, the suffix is 0, and one insertion remains.
        std::size_t suffix = 0;
        while (suffix < a.size() && suffix < b.size() && a_[a.end - 1 - suffix] == b_[b.end - 1 - suffix]) ++suffix;
        const Range a_middle{a.begin, a.end - suffix};
        const Range b_middle{b.begin, b.end - suffix};

        // With one side empty there is nothing to match, and at most one of the two loops runs.
        if (a_middle.size() == 0 || b_middle.size() == 0) {
            for (std::size_t x = a_middle.begin; x < a_middle.end; ++x) remove(x, b_middle.begin);
            for (std::size_t y = b_middle.begin; y < b_middle.end; ++y) insert(a_middle.end, y);
        } else if (const auto anchors = depth < max_anchor_depth ? unique_anchors(a_middle, b_middle)
                                                                 : std::vector<std::pair<std::size_t, std::size_t>>{};
                   !anchors.empty()) {
            // Each gap between anchors is compared on its own. A line repeated in the whole
            // stretch may be unique within a gap, so the recursion can find new anchors there. The
            // anchors themselves are left out, so the gaps keep shrinking.
            std::size_t x = a_middle.begin;
            std::size_t y = b_middle.begin;
            for (const auto& [anchor_x, anchor_y] : anchors) {
                diff({x, anchor_x}, {y, anchor_y}, depth + 1);
                keep(anchor_x, anchor_y);
                x = anchor_x + 1;
                y = anchor_y + 1;
            }
            // The lines after the last anchor.
            diff({x, a_middle.end}, {y, b_middle.end}, depth + 1);
        } else {
            myers(a_middle, b_middle);
        }
        // `a.end` and `b.end` still include the suffix; counting `i` down writes its lines first
        // to last.
        for (std::size_t i = suffix; i > 0; --i) keep(a.end - i, b.end - i);
    }

    // The lines found exactly once in each stretch, as (before, after) positions, thinned to the
    // longest chain that rises on both sides.
    std::vector<std::pair<std::size_t, std::size_t>> unique_anchors(Range a, Range b) {
        // Ids whose counts are no longer zero, each listed once. Clearing just these costs time by
        // the size of the stretch, not by the number of distinct lines in both texts.
        std::vector<LineId> touched;
        for (std::size_t x = a.begin; x < a.end; ++x) {
            const LineId id = a_[x];
            if (count_a_[id]++ == 0 && count_b_[id] == 0) touched.push_back(id);
            position_a_[id] = x;
        }
        for (std::size_t y = b.begin; y < b.end; ++y) {
            const LineId id = b_[y];
            if (count_b_[id]++ == 0 && count_a_[id] == 0) touched.push_back(id);
            position_b_[id] = y;
        }
        std::vector<std::pair<std::size_t, std::size_t>> pairs;  // by before position
        for (std::size_t x = a.begin; x < a.end; ++x) {
            const LineId id = a_[x];
            // A count of 1 means the stored position was written by this call and not overwritten,
            // so entries left from earlier stretches are not read.
            if (count_a_[id] == 1 && count_b_[id] == 1) pairs.emplace_back(x, position_b_[id]);
        }
        // The recursive calls share these tables and expect zeros.
        for (const LineId id : touched) count_a_[id] = count_b_[id] = 0;
        return longest_rising_chain(pairs);
    }

    // The pairs already rise in the before position, so the longest rising sequence of after
    // positions is enough. For after positions 5, 2, 3 the 2 replaces 5 as the best chain of
    // length one, 3 extends it, and the chain is 2, 3.
    static std::vector<std::pair<std::size_t, std::size_t>> longest_rising_chain(
        const std::vector<std::pair<std::size_t, std::size_t>>& pairs) {
        std::vector<std::size_t> tails;  // index into pairs of the smallest tail of each chain length
        std::vector<std::size_t> previous(pairs.size(), SIZE_MAX);
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            // The tails rise in their after position, which is what lets a binary search find the
            // chain this pair can extend.
            const auto place =
                std::lower_bound(tails.begin(), tails.end(), pairs[i].second,
                                 [&](std::size_t tail, std::size_t y) { return pairs[tail].second < y; });
            if (place != tails.begin()) previous[i] = *(place - 1);
            if (place == tails.end()) {
                tails.push_back(i);
            } else {
                *place = i;
            }
        }
        std::vector<std::pair<std::size_t, std::size_t>> chain;
        // SIZE_MAX marks the first link of a chain; without pairs the walk does not start and the
        // chain is empty.
        for (std::size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = previous[i])
            chain.push_back(pairs[i]);
        std::reverse(chain.begin(), chain.end());
        return chain;
    }

    // Myers' greedy search for a shortest edit script, remembering each round's furthest reaching
    // paths to walk the script back.
    void myers(Range a, Range b) {
        // Signed, because the diagonal k = x - y goes negative when insertions lead.
        const auto n = static_cast<std::ptrdiff_t>(a.size());
        const auto m = static_cast<std::ptrdiff_t>(b.size());
        // Removing and inserting everything takes a.size() + b.size() edits, so the search can
        // fail only when the cap is the smaller value. At the cap of 2000 the rounds hold 2001 *
        // 2001 entries.
        const auto limit = static_cast<std::ptrdiff_t>(std::min<std::size_t>(a.size() + b.size(), max_differences));
        std::vector<std::vector<std::ptrdiff_t>> rounds;  // rounds[d][k + d]: furthest x on diagonal k
        const auto snake = [&](std::ptrdiff_t x, std::ptrdiff_t y) {
            while (x < n && y < m && a_[a.begin + x] == b_[b.begin + y]) ++x, ++y;
            return x;
        };
        std::ptrdiff_t found = -1;
        for (std::ptrdiff_t d = 0; d <= limit && found < 0; ++d) {
            // After d edits k has the parity of d, so every second slot stays unused.
            std::vector<std::ptrdiff_t> row(static_cast<std::size_t>(2 * d + 1));
            for (std::ptrdiff_t k = -d; k <= d; k += 2) {
                std::ptrdiff_t x = 0;
                if (d > 0) {
                    const std::vector<std::ptrdiff_t>& last = rounds.back();
                    const auto at = [&](std::ptrdiff_t diagonal) {
                        // The last row belongs to round d - 1, so its diagonals are shifted by d -
                        // 1.
                        return last[static_cast<std::size_t>(diagonal + d - 1)];
                    };
                    // An insertion comes down from diagonal k + 1 and keeps x; a removal comes
                    // from k - 1 and adds one. The path further along wins, a tie goes to the
                    // removal, and the outermost diagonals have just one neighbour.
                    x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
                }
                x = snake(x, x - k);
                row[static_cast<std::size_t>(k + d)] = x;
                // Rounds go by rising number of edits, so the first to reach both ends gives a
                // shortest script.
                if (x >= n && x - k >= m) found = d;
            }
            rounds.push_back(std::move(row));
        }
        if (found < 0) {  // too many differences: all of one out, all of the other in
            for (std::size_t x = a.begin; x < a.end; ++x) remove(x, b.begin);
            for (std::size_t y = b.begin; y < b.end; ++y) insert(a.end, y);
            return;
        }

        // Walks from (n, m) back to the origin. For ids 7 8 against 8 7, found is 2: the walk
        // yields an insertion at (2, 1), a keep at (1, 0) and a removal at (0, 0), which are
        // reversed when appended.
        std::vector<LineEdit> backwards;
        std::ptrdiff_t x = n;
        std::ptrdiff_t y = m;
        for (std::ptrdiff_t d = found; d > 0; --d) {
            const std::vector<std::ptrdiff_t>& last = rounds[static_cast<std::size_t>(d - 1)];
            const auto at = [&](std::ptrdiff_t diagonal) { return last[static_cast<std::size_t>(diagonal + d - 1)]; };
            const std::ptrdiff_t k = x - y;
            // Must be the same test as in the forward search, ties included, or the walk would
            // leave the recorded path.
            const bool down = k == -d || (k != d && at(k - 1) < at(k + 1));
            const std::ptrdiff_t previous_k = down ? k + 1 : k - 1;
            const std::ptrdiff_t previous_x = at(previous_k);
            const std::ptrdiff_t previous_y = previous_x - previous_k;
            // Where the run of equal lines began, just after this round's edit; everything from
            // here to x is kept.
            const std::ptrdiff_t start_x = down ? previous_x : previous_x + 1;
            while (x > start_x) {
                --x, --y;
                backwards.push_back({LineEdit::Kind::keep, a.begin + x, b.begin + y});
            }
            if (down) {
                backwards.push_back({LineEdit::Kind::insert, a.begin + previous_x, b.begin + previous_y});
            } else {
                backwards.push_back({LineEdit::Kind::remove, a.begin + previous_x, b.begin + previous_y});
            }
            x = previous_x;
            y = previous_y;
        }
        // Round 0 lies on diagonal 0, so x and y reach zero together.
        while (x > 0) {
            --x, --y;
            backwards.push_back({LineEdit::Kind::keep, a.begin + x, b.begin + y});
        }
        edits_.insert(edits_.end(), backwards.rbegin(), backwards.rend());
    }

    // Within each run of changes, the removals first: the form diff writes and readers expect.
    static std::vector<LineEdit> removals_first(const std::vector<LineEdit>& edits) {
        std::vector<LineEdit> ordered;
        ordered.reserve(edits.size());
        std::size_t i = 0;
        while (i < edits.size()) {
            if (edits[i].kind == LineEdit::Kind::keep) {
                ordered.push_back(edits[i++]);
                continue;
            }
            std::size_t end = i;
            while (end < edits.size() && edits[end].kind != LineEdit::Kind::keep) ++end;
            // A run holds no kept line, so its removals are consecutive in the before text and its
            // insertions in the after text. The two starting points are therefore enough to number
            // them anew: an insertion at (3, 4) followed by a removal at (3, 5) becomes a removal
            // at (3, 4) and an insertion at (4, 4).
            std::size_t x = SIZE_MAX;
            std::size_t y = SIZE_MAX;
            std::size_t removed = 0;
            for (std::size_t j = i; j < end; ++j) {
                const LineEdit& edit = edits[j];
                // Where the run starts on each side: its first line there, or its position.
                x = std::min(x, edit.before_line);
                y = std::min(y, edit.after_line);
                if (edit.kind == LineEdit::Kind::remove) ++removed;
            }
            std::size_t next_x = x;
            for (std::size_t j = i; j < end; ++j)
                if (edits[j].kind == LineEdit::Kind::remove) ordered.push_back({LineEdit::Kind::remove, next_x++, y});
            std::size_t next_y = y;
            for (std::size_t j = i; j < end; ++j)
                if (edits[j].kind == LineEdit::Kind::insert)
                    ordered.push_back({LineEdit::Kind::insert, x + removed, next_y++});
            i = end;
        }
        return ordered;
    }

    std::vector<LineId> a_;
    std::vector<LineId> b_;
    // Occurrences by line id within the stretch being anchored; all zero between calls.
    std::vector<std::uint32_t> count_a_;
    std::vector<std::uint32_t> count_b_;
    std::vector<std::size_t> position_a_;
    std::vector<std::size_t> position_b_;
    std::vector<LineEdit> edits_;
};

// `first` is 0-based. From 4, three lines give "5,3", one line gives "5" and none gives "4,0".
std::string range_text(std::size_t first, std::size_t count) {
    // diff's convention: an empty range names the line before it; a range of one line, that line alone.
    const std::size_t start = count == 0 ? first : first + 1;
    return count == 1 ? std::to_string(start) : std::to_string(start) + "," + std::to_string(count);
}

// A line carries its own LF; the last one of a text may lack it, and then the marker line follows.
void append_line(std::string& out, char mark, std::string_view line) {
    out += mark;
    out += line;
    if (!line.ends_with('\n')) out += "\n\\ No newline at end of file\n";
}

}  // namespace

// Each view keeps its LF, so "x" and "x\n" count as different lines. "a\nb" gives "a\n" and "b";
// an empty text gives no lines.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

std::vector<LineEdit> diff_lines(const std::vector<std::string_view>& before,
                                 const std::vector<std::string_view>& after) {
    // One map serves both sides, so equal ids mean equal text. A new line takes the map's size
    // before insertion as its id, which keeps ids dense from 0 and below the final `ids.size()`.
    std::unordered_map<std::string_view, LineId> ids;
    ids.reserve(before.size() + after.size());
    const auto intern = [&](const std::vector<std::string_view>& lines) {
        std::vector<LineId> interned;
        interned.reserve(lines.size());
        for (const std::string_view line : lines)
            interned.push_back(ids.try_emplace(line, static_cast<LineId>(ids.size())).first->second);
        return interned;
    };
    std::vector<LineId> a = intern(before);
    std::vector<LineId> b = intern(after);
    return LineDiff(std::move(a), std::move(b), ids.size()).run();
}

std::string unified_diff(std::string_view before, std::string_view after, std::string_view before_label,
                         std::string_view after_label, std::size_t context) {
    // Equal texts give an empty string, without even the label lines.
    if (before == after) return {};
    const std::vector<std::string_view> a = split_lines(before);
    const std::vector<std::string_view> b = split_lines(after);
    const std::vector<LineEdit> edits = diff_lines(a, b);

    // A kept line belongs to a hunk when a change lies within `context` edits of it; between two
    // changes only kept lines stand, so that distance counts kept lines.
    std::vector<bool> shown(edits.size(), false);
    // SIZE_MAX means no change met yet. This pass marks the changes and the context after them,
    // the next one the context before. With a context of 3, changes at edits 10 and 17 mark 7 to
    // 20 without a gap and share a hunk; at 10 and 18, edit 14 stays unmarked and parts them.
    std::size_t last_change = SIZE_MAX;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        if (edits[i].kind != LineEdit::Kind::keep) last_change = i;
        if (last_change != SIZE_MAX && i - last_change <= context) shown[i] = true;
    }
    last_change = SIZE_MAX;
    for (std::size_t i = edits.size(); i-- > 0;) {
        if (edits[i].kind != LineEdit::Kind::keep) last_change = i;
        if (last_change != SIZE_MAX && last_change - i <= context) shown[i] = true;
    }

    std::string out;
    out.append("--- ").append(before_label).append("\n");
    out.append("+++ ").append(after_label).append("\n");
    std::size_t i = 0;
    while (i < edits.size()) {
        if (!shown[i]) {
            ++i;
            continue;
        }
        // The hunk header precedes its lines, so the run is measured first. A kept line counts on
        // both sides.
        std::size_t end = i;
        std::size_t before_count = 0;
        std::size_t after_count = 0;
        while (end < edits.size() && shown[end]) {
            if (edits[end].kind != LineEdit::Kind::insert) ++before_count;
            if (edits[end].kind != LineEdit::Kind::remove) ++after_count;
            ++end;
        }
        // Every edit carries a position on both sides, so the first one gives both starts even if
        // it is an insertion: one line added to an empty text gives "@@ -0,0 +1 @@".
        out.append("@@ -")
            .append(range_text(edits[i].before_line, before_count))
            .append(" +")
            .append(range_text(edits[i].after_line, after_count))
            .append(" @@\n");
        for (std::size_t j = i; j < end; ++j) {
            const LineEdit& edit = edits[j];
            switch (edit.kind) {
                case LineEdit::Kind::keep: append_line(out, ' ', a[edit.before_line]); break;
                case LineEdit::Kind::remove: append_line(out, '-', a[edit.before_line]); break;
                case LineEdit::Kind::insert: append_line(out, '+', b[edit.after_line]); break;
            }
        }
        i = end;
    }
    return out;
}

}  // namespace sdkwire
