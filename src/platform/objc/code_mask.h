#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sdkwire {

// Objective-C source as its structure is read: the same length and the same line ends, with
// every comment, string or character literal and preprocessor line turned into spaces, so that a
// brace, an `@end` or a signature quoted in any of them is not taken for code. Of each
// preprocessor conditional group, the code of the first branch whose condition is not a literal
// `0` or `false` is kept and the other branches are spaces too, as a compiler with one
// configuration reads them; where the groups do not balance, every branch is kept. Offsets into
// the mask are offsets into the source.
std::string code_mask(std::string_view source);

struct SourceRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct CodeMask {
    std::string mask;
    // The branches of conditional groups that the mask leaves out, each from the line after its
    // directive to the start of the next directive of its group.
    std::vector<SourceRange> skipped_branches;
};

CodeMask read_code_mask(std::string_view source);

}  // namespace sdkwire
