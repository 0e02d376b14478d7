#include "platform/objc/code_mask.h"

#include <optional>

#include "platform/objc/code_characters.h"

namespace sdkwire {
namespace {

bool blank(char character) { return character == ' ' || character == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// A directive as the conditional groups read it: its name ("if", "elif", …) and what follows it,
// comments and line continuations left out.
struct Directive {
    std::string name;
    std::string argument;
};

Directive directive_of(std::string_view text) {
    text = trimmed(text);
    if (text.starts_with('#')) text.remove_prefix(1);
    text = trimmed(text);
    std::size_t name_end = 0;
    while (name_end < text.size() && identifier_character(text[name_end])) ++name_end;
    return {std::string(text.substr(0, name_end)), std::string(trimmed(text.substr(name_end)))};
}

// One open group: whether a branch of it has been taken, and whether the current one is.
struct Group {
    bool outer_live;
    bool taken;
    bool live;
};

class Masker {
public:
    Masker(std::string_view source, bool follow_groups)
        : source_(source), follow_groups_(follow_groups), mask_(source) {}

    // Nothing where the groups do not balance.
    std::optional<CodeMask> run() {
        while (at_ < source_.size()) {
            const char character = source_[at_];
            if (character == '\n') {
                line_start_ = true;
                ++at_;
            } else if (line_start_ && character == '#') {
                if (!mask_preprocessor_line()) return std::nullopt;
            } else if (starts("//")) {
                mask_until_line_end();
            } else if (starts("/*")) {
                mask_block_comment();
            } else if (character == '"' || character == '\'') {
                mask_literal(character);
            } else {
                if (!blank(character)) line_start_ = false;
                if (live()) {
                    ++at_;
                } else {
                    hide();
                }
            }
        }
        if (!groups_.empty()) return std::nullopt;
        return CodeMask{std::move(mask_), std::move(skipped_)};
    }

private:
    bool starts(std::string_view text) const { return source_.substr(at_, text.size()) == text; }

    bool live() const { return groups_.empty() || groups_.back().live; }

    void hide() {
        if (mask_[at_] != '\n') mask_[at_] = ' ';
        ++at_;
    }

    void mask_until_line_end() {
        while (at_ < source_.size() && source_[at_] != '\n') hide();
    }

    // A directive goes on past a line that ends with a backslash. False where it ends a group
    // that was never opened.
    bool mask_preprocessor_line() {
        std::string text;
        while (at_ < source_.size()) {
            if (source_[at_] == '\n') {
                if (at_ == 0 || source_[at_ - 1] != '\\') break;
                if (!text.empty() && text.back() == '\\') text.pop_back();
            } else if (starts("/*")) {
                mask_block_comment();
                text += ' ';
                continue;
            } else if (starts("//")) {
                mask_until_line_end();
                continue;
            } else {
                text += source_[at_];
            }
            hide();
        }
        return !follow_groups_ || follow(directive_of(text));
    }

    static bool literally_false(std::string_view condition) {
        condition = trimmed(condition);
        return condition == "0" || condition == "false";
    }

    // The group's state after a directive, the branch that ends noted when it was skipped.
    bool follow(const Directive& directive) {
        const std::string& name = directive.name;
        if (name == "if" || name == "ifdef" || name == "ifndef") {
            const bool outer = live();
            const bool chosen = outer && !(name == "if" && literally_false(directive.argument));
            groups_.push_back({outer, chosen, chosen});
            begin_branch_after_line();
            return true;
        }
        if (name != "elif" && name != "else" && name != "endif") return true;
        if (groups_.empty()) return false;
        end_branch_here();
        Group& group = groups_.back();
        if (name == "endif") {
            groups_.pop_back();
            begin_branch_after_line();
            return true;
        }
        const bool chosen =
            group.outer_live && !group.taken && !(name == "elif" && literally_false(directive.argument));
        group.live = chosen;
        group.taken = group.taken || chosen;
        begin_branch_after_line();
        return true;
    }

    // Where a skipped branch starts and ends: only an outermost skipped branch is noted, so that
    // the ranges do not overlap. A directive of a group nested in it ends nothing.
    void end_branch_here() {
        if (skipping_from_ && groups_.size() == skipping_depth_) {
            skipped_.push_back({*skipping_from_, line_start_offset()});
            skipping_from_.reset();
        }
    }

    void begin_branch_after_line() {
        if (skipping_from_ || live()) return;
        if (!groups_.empty() && !groups_.back().outer_live) return;
        skipping_from_ = at_ < source_.size() ? at_ + 1 : at_;
        skipping_depth_ = groups_.size();
    }

    std::size_t line_start_offset() const {
        const std::size_t line_end = at_ == 0 ? std::string_view::npos : source_.rfind('\n', at_ - 1);
        std::size_t start = line_end == std::string_view::npos ? 0 : line_end + 1;
        // The directive itself may have run over continued lines.
        while (start > 1 && source_[start - 1] == '\n' && source_[start - 2] == '\\') {
            const std::size_t before = source_.rfind('\n', start - 2);
            start = before == std::string_view::npos ? 0 : before + 1;
        }
        return start;
    }

    void mask_block_comment() {
        hide();
        hide();
        while (at_ < source_.size() && !starts("*/")) hide();
        if (at_ < source_.size()) {
            hide();
            hide();
        }
    }

    // A literal ends at its closing quote or, unclosed, at its line's end.
    void mask_literal(char quote) {
        line_start_ = false;
        hide();
        while (at_ < source_.size() && source_[at_] != '\n') {
            const char character = source_[at_];
            hide();
            if (character == '\\' && at_ < source_.size() && source_[at_] != '\n') {
                hide();
            } else if (character == quote) {
                return;
            }
        }
    }

    std::string_view source_;
    bool follow_groups_;
    std::string mask_;
    std::size_t at_ = 0;
    bool line_start_ = true;
    std::vector<Group> groups_;
    std::vector<SourceRange> skipped_;
    std::optional<std::size_t> skipping_from_;
    std::size_t skipping_depth_ = 0;
};

}  // namespace

CodeMask read_code_mask(std::string_view source) {
    if (auto read = Masker(source, true).run()) return std::move(*read);
    return *Masker(source, false).run();
}

std::string code_mask(std::string_view source) { return read_code_mask(source).mask; }

}  // namespace sdkwire
