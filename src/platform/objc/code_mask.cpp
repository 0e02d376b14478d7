#include "platform/objc/code_mask.h"

namespace sdkwire {
namespace {

bool blank(char character) { return character == ' ' || character == '\t'; }

class Masker {
public:
    explicit Masker(std::string_view source) : source_(source), mask_(source) {}

    std::string run() {
        while (at_ < source_.size()) {
            const char character = source_[at_];
            if (character == '\n') {
                line_start_ = true;
                ++at_;
            } else if (line_start_ && character == '#') {
                mask_preprocessor_line();
            } else if (starts("//")) {
                mask_until_line_end();
            } else if (starts("/*")) {
                mask_block_comment();
            } else if (character == '"' || character == '\'') {
                mask_literal(character);
            } else {
                if (!blank(character)) line_start_ = false;
                ++at_;
            }
        }
        return std::move(mask_);
    }

private:
    bool starts(std::string_view text) const { return source_.substr(at_, text.size()) == text; }

    void hide() {
        if (mask_[at_] != '\n') mask_[at_] = ' ';
        ++at_;
    }

    void mask_until_line_end() {
        while (at_ < source_.size() && source_[at_] != '\n') hide();
    }

    // A directive goes on past a line that ends with a backslash.
    void mask_preprocessor_line() {
        while (at_ < source_.size()) {
            if (source_[at_] == '\n') {
                if (at_ == 0 || source_[at_ - 1] != '\\') return;
            } else if (starts("/*")) {
                mask_block_comment();
                continue;
            }
            hide();
        }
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
    std::string mask_;
    std::size_t at_ = 0;
    bool line_start_ = true;
};

}  // namespace

std::string code_mask(std::string_view source) { return Masker(source).run(); }

}  // namespace sdkwire
