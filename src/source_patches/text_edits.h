#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sdkwire {

// Insertions and removals at offsets of one text, applied together so that none moves another's
// offset: each offset is into the text as it was before any of them.
struct TextEdit {
    std::size_t from = 0;
    std::size_t to = 0;  // `from` for an insertion
    std::string inserted;
};

// The text with every edit applied. Edits at the same offset keep their order.
std::string with_edits(std::string text, std::vector<TextEdit> edits);

}  // namespace sdkwire
