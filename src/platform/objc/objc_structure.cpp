#include "platform/objc/objc_structure.h"

#include <algorithm>

#include "platform/objc/code_characters.h"
#include "platform/objc/code_mask.h"

namespace sdkwire {
namespace {


// Reads the code mask from one offset on; every step stops at the mask's end.
class Reader {
public:
    explicit Reader(std::string_view mask) : mask_(mask) {}

    std::vector<ObjcBlock> blocks() {
        std::vector<ObjcBlock> found;
        while (skip_space()) {
            if (at_keyword("@interface")) {
                if (auto block = block_after(ObjcBlockKind::interface, 10)) found.push_back(std::move(*block));
            } else if (at_keyword("@implementation")) {
                if (auto block = block_after(ObjcBlockKind::implementation, 15)) found.push_back(std::move(*block));
            } else if (at_keyword("@protocol")) {
                if (auto block = block_after(ObjcBlockKind::protocol, 9)) found.push_back(std::move(*block));
            } else if (mask_[at_] == '{') {
                skip_balanced('{', '}');
            } else {
                ++at_;
            }
        }
        return found;
    }

private:
    bool done() const { return at_ >= mask_.size(); }

    // False at the mask's end.
    bool skip_space() {
        while (!done() && space(mask_[at_])) ++at_;
        return !done();
    }

    bool at_keyword(std::string_view keyword) const {
        if (mask_.substr(at_, keyword.size()) != keyword) return false;
        const std::size_t after = at_ + keyword.size();
        return after >= mask_.size() || !identifier_character(mask_[after]);
    }

    // At the line end before a line that starts with "-" or "+", as a method's does.
    bool before_method_line() const {
        return mask_[at_] == '\n' && at_ + 1 < mask_.size() && (mask_[at_ + 1] == '-' || mask_[at_ + 1] == '+');
    }

    // At the first character of a line that starts with "-" or "+".
    bool at_method_line_start() const {
        return !done() && at_ > 0 && mask_[at_ - 1] == '\n' && (mask_[at_] == '-' || mask_[at_] == '+');
    }

    std::string identifier() {
        const std::size_t from = at_;
        while (!done() && identifier_character(mask_[at_])) ++at_;
        return std::string(mask_.substr(from, at_ - from));
    }

    // From an opening character to one past its match, nested pairs included; to the end when
    // it has none.
    void skip_balanced(char open, char close) {
        int depth = 0;
        while (!done()) {
            const char character = mask_[at_++];
            if (character == open) {
                ++depth;
            } else if (character == close && --depth == 0) {
                return;
            }
        }
    }

    std::optional<ObjcBlock> block_after(ObjcBlockKind kind, std::size_t keyword_length) {
        ObjcBlock block;
        block.kind = kind;
        block.start = at_;
        at_ += keyword_length;
        skip_space();
        block.class_name = identifier();
        if (block.class_name.empty()) return std::nullopt;
        skip_space();
        // A protocol or class declared ahead ("@protocol P;") opens no block.
        if (kind == ObjcBlockKind::protocol && !done() && (mask_[at_] == ';' || mask_[at_] == ',')) return std::nullopt;
        if (!done() && mask_[at_] == '(') {
            const std::size_t open = at_;
            skip_balanced('(', ')');
            std::string_view inside = mask_.substr(open + 1, at_ - open - 2);
            while (!inside.empty() && space(inside.front())) inside.remove_prefix(1);
            while (!inside.empty() && space(inside.back())) inside.remove_suffix(1);
            block.category = std::string(inside);
        }
        skip_space();
        if (!done() && mask_[at_] == ':') {
            ++at_;
            skip_space();
            if (!identifier().empty()) block.superclass_end = at_;
            skip_space();
        }
        if (!done() && mask_[at_] == '<') {
            block.protocols_open = at_;
            skip_balanced('<', '>');
            if (mask_[at_ - 1] == '>') block.protocols_close = at_ - 1;
        }
        read_members(block);
        return block;
    }

    void read_members(ObjcBlock& block) {
        while (skip_space()) {
            if (at_keyword("@end")) {
                block.end = at_;
                at_ += 4;
                return;
            }
            const char character = mask_[at_];
            if (character == '-' || character == '+') {
                block.methods.push_back(method());
            } else if (character == '{') {
                skip_balanced('{', '}');
            } else {
                skip_declaration();
            }
        }
        block.end = mask_.size();
    }

    // Anything else in a block: a property, a synthesis, a C function or variable, up to its ";"
    // or through its braces, never past an "@end".
    void skip_declaration() {
        while (!done()) {
            const char character = mask_[at_];
            // A method starts its line: text before it that ends in neither ";" nor "}" is not
            // taken to hold it.
            if (before_method_line()) {
                ++at_;
                return;
            }
            if (at_keyword("@end")) return;
            // A "}" that closes nothing ends what came before it, so that the method after it is read.
            if (character == ';' || character == '}') {
                ++at_;
                return;
            }
            if (character == '{') {
                skip_balanced('{', '}');
                return;
            }
            if (character == '(') {
                skip_balanced('(', ')');
            } else {
                ++at_;
            }
        }
    }

    ObjcMethod method() {
        ObjcMethod found;
        found.class_method = mask_[at_] == '+';
        found.start = at_++;
        read_signature(found);
        // A statement between the signature and its "{" (which earlier versions of the patches
        // wrote) is passed over: its ";" does not make the method a declaration.
        bool after_message = false;
        if (at_method_line_start()) {
            found.end = at_;
            return found;
        }
        while (!done() && mask_[at_] != '{' && !(mask_[at_] == ';' && !after_message) && !at_keyword("@end")) {
            // A stray "}" or the next method's line ends a signature that has neither body nor ";".
            if (mask_[at_] == '}' || before_method_line()) {
                found.end = ++at_;
                return found;
            }
            if (mask_[at_] == '(') {
                skip_balanced('(', ')');
                after_message = false;
                continue;
            }
            if (mask_[at_] == '[') {
                skip_balanced('[', ']');
                after_message = true;
                continue;
            }
            if (!space(mask_[at_]) && mask_[at_] != ';') {
                after_message = false;
            }
            ++at_;
        }
        if (done() || at_keyword("@end")) {
            found.end = at_;
            return found;
        }
        if (mask_[at_] == ';') {
            found.end = ++at_;
            return found;
        }
        found.open_brace = at_;
        skip_balanced('{', '}');
        found.close_brace = at_ - 1;
        found.end = at_;
        return found;
    }

    // "(type) keyword:(type)name keyword:(type)name" or "(type) name"; what follows the selector
    // (an availability attribute, say) is left for the caller to pass over.
    void read_signature(ObjcMethod& found) {
        skip_space();
        if (!done() && mask_[at_] == '(') skip_balanced('(', ')');
        while (skip_space()) {
            const std::size_t part_start = at_;
            const std::string part = identifier();
            skip_space();
            if (done() || mask_[at_] != ':') {
                if (found.selector.empty()) {
                    found.selector = part;
                } else {
                    at_ = part_start;
                }
                return;
            }
            ++at_;
            found.selector += part + ":";
            skip_space();
            if (!done() && mask_[at_] == '(') skip_balanced('(', ')');
            skip_space();
            found.parameter_names.push_back(identifier());
        }
    }

    std::string_view mask_;
    std::size_t at_ = 0;
};

// The "}" that closes the "{" at `open`, or nothing.
std::size_t closing_brace(std::string_view mask, std::size_t open) {
    int depth = 0;
    for (std::size_t at = open; at < mask.size(); ++at) {
        if (mask[at] == '{') ++depth;
        if (mask[at] == '}' && --depth == 0) return at;
    }
    return no_offset;
}

// The methods whose signature, ended by its "{", starts a line of a skipped branch (or of a
// branch skipped within it), with offsets into the whole source.
void find_skipped_definitions(std::string_view source, std::size_t offset, const std::vector<SourceRange>& branches,
                              std::vector<ObjcMethod>& found) {
    for (const SourceRange& branch : branches) {
        const std::string_view fragment = source.substr(branch.begin, branch.end - branch.begin);
        const CodeMask read = read_code_mask(fragment);
        bool line_start = true;
        for (std::size_t at = 0; at < read.mask.size(); ++at) {
            const char character = read.mask[at];
            if (character == '\n') {
                line_start = true;
                continue;
            }
            if (line_start && (character == '-' || character == '+')) {
                const std::size_t stop = read.mask.find_first_of("{;", at);
                if (stop != std::string::npos && read.mask[stop] == '{') {
                    ObjcMethod method = method_of_text(fragment.substr(at, stop - at));
                    method.class_method = character == '+';
                    method.start = offset + branch.begin + at;
                    // A body that closes inside the branch is the branch's own; one that does
                    // not is shared with the branch read, as where only the signature differs.
                    const std::size_t close = closing_brace(read.mask, stop);
                    method.open_brace = close == no_offset ? no_offset : offset + branch.begin + stop;
                    method.close_brace = close == no_offset ? no_offset : offset + branch.begin + close;
                    method.end = offset + branch.begin + (close == no_offset ? stop : close + 1);
                    if (!method.selector.empty()) found.push_back(std::move(method));
                }
            }
            if (!space(character)) line_start = false;
        }
        find_skipped_definitions(fragment, offset + branch.begin, read.skipped_branches, found);
    }
}

}  // namespace

const ObjcMethod* ObjcBlock::definition_of(std::string_view selector) const {
    for (const ObjcMethod& method : methods) {
        if (method.defined() && !method.class_method && method.selector == selector) return &method;
    }
    return nullptr;
}

const ObjcMethod* ObjcBlock::skipped_definition_of(std::string_view selector) const {
    if (definition_of(selector)) return nullptr;
    for (const ObjcMethod& method : skipped_methods) {
        if (!method.class_method && method.selector == selector) return &method;
    }
    return nullptr;
}

const ObjcMethod* ObjcBlock::skipped_copy_of(std::string_view selector) const {
    for (const ObjcMethod& method : skipped_methods) {
        if (method.defined() && !method.class_method && method.selector == selector) return &method;
    }
    return nullptr;
}

std::vector<ObjcBlock> objc_blocks(std::string_view source) {
    const CodeMask read = read_code_mask(source);
    std::vector<ObjcBlock> blocks = Reader(read.mask).blocks();
    if (read.skipped_branches.empty()) return blocks;
    std::vector<ObjcMethod> skipped;
    find_skipped_definitions(source, 0, read.skipped_branches, skipped);
    for (ObjcMethod& method : skipped) {
        for (ObjcBlock& block : blocks) {
            if (block.kind == ObjcBlockKind::implementation && block.start < method.start && method.start < block.end) {
                block.skipped_methods.push_back(std::move(method));
                break;
            }
        }
    }
    return blocks;
}

ObjcMethod method_of_text(std::string_view method_text) {
    const std::string wrapped = "@implementation M\n" + std::string(method_text) + "\n;\n@end\n";
    const std::vector<ObjcBlock> blocks = objc_blocks(wrapped);
    if (blocks.empty() || blocks.front().methods.empty()) return {};
    return blocks.front().methods.front();
}

const ObjcBlock* class_implementation(const std::vector<ObjcBlock>& blocks, std::string_view class_name) {
    for (const ObjcBlock& block : blocks) {
        if (block.kind == ObjcBlockKind::implementation && !block.category && block.class_name == class_name)
            return &block;
    }
    return nullptr;
}

std::size_t line_number_of(std::string_view text, std::size_t offset) {
    return 1 +
           static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

std::size_t line_start_of(std::string_view text, std::size_t offset) {
    const std::size_t line_end = offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
    return line_end == std::string_view::npos ? 0 : line_end + 1;
}

std::size_t next_line_of(std::string_view text, std::size_t offset) {
    const std::size_t line_end = text.find('\n', offset);
    return line_end == std::string_view::npos ? text.size() : line_end + 1;
}

}  // namespace sdkwire
