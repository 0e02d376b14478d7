#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdkwire {

// The blocks of an Objective-C source and the methods in them, read from its code mask: comments,
// literals and preprocessor lines are not code. Offsets are into the source.

inline constexpr std::size_t no_offset = static_cast<std::size_t>(-1);

struct ObjcMethod {
    std::size_t start = 0;              // its "-" or "+"
    std::size_t open_brace = no_offset;  // the body's "{"; nothing for a declaration
    std::size_t close_brace = no_offset; // the body's "}"
    std::size_t end = 0;                // one past its "}" or ";"
    std::string selector;               // "application:openURL:options:"
    std::vector<std::string> parameter_names;
    bool class_method = false;  // "+"

    bool defined() const { return open_brace != no_offset; }
};

enum class ObjcBlockKind { interface, implementation, protocol };

struct ObjcBlock {
    ObjcBlockKind kind = ObjcBlockKind::implementation;
    std::string class_name;
    std::optional<std::string> category;  // "" for a class extension; nothing for the class itself
    std::size_t start = 0;                // the "@" of its keyword
    std::size_t end = 0;                  // the "@" of its "@end"; the text's size where it has none
    std::size_t superclass_end = no_offset;   // one past the superclass's name, if it names one
    std::size_t protocols_open = no_offset;   // its protocol list's "<", if it has one
    std::size_t protocols_close = no_offset;  // that list's ">"
    std::vector<ObjcMethod> methods;
    // Methods defined in a preprocessor branch that the reading skips: their start, selector,
    // parameter names and kind, and their body where it closes inside that branch (a body shared
    // with the branch read, where only the signature differs, is none of theirs).
    std::vector<ObjcMethod> skipped_methods;

    // The selector's instance method defined in this block, if any: the first where a
    // preprocessor branch defines it twice.
    const ObjcMethod* definition_of(std::string_view selector) const;
    // The selector's instance method defined in a skipped branch, if the block reads none.
    const ObjcMethod* skipped_definition_of(std::string_view selector) const;
    // The selector's instance method of a skipped branch with a body of its own there, which an
    // edit of the method read does not reach.
    const ObjcMethod* skipped_copy_of(std::string_view selector) const;
    // Whether any branch defines the selector's instance method.
    bool defines_in_any_branch(std::string_view selector) const {
        return definition_of(selector) || skipped_definition_of(selector);
    }
};

std::vector<ObjcBlock> objc_blocks(std::string_view source);

// The method that a method's text ("- (void)f:(int)x {…}", or its signature alone) holds, read as
// in an implementation: its selector and parameter names.
ObjcMethod method_of_text(std::string_view method_text);

// `@implementation <class_name>` of the class itself, not of a category.
const ObjcBlock* class_implementation(const std::vector<ObjcBlock>& blocks, std::string_view class_name);

// The line number, from 1, of the line that holds `offset`.
std::size_t line_number_of(std::string_view text, std::size_t offset);

// The offset of the start of the line that holds `offset`.
std::size_t line_start_of(std::string_view text, std::size_t offset);
// One past the line end of the line that holds `offset` (the text's size on its last line).
std::size_t next_line_of(std::string_view text, std::size_t offset);

}  // namespace sdkwire
