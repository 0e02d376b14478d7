/*
 * Rebuilds the text in one pass from left to right, copying what lies between the edits.
 */
#include "source_patches/text_edits.h"

#include <algorithm>

namespace sdkwire {

std::string with_edits(std::string text, std::vector<TextEdit> edits) {
    std::stable_sort(edits.begin(), edits.end(), [](const TextEdit& left, const TextEdit& right) {
        return left.from < right.from;
    });
    std::string result;
    result.reserve(text.size());
    std::size_t copied = 0;
    for (const TextEdit& edit : edits) {
        // `copied` is an offset into the original text: after a removal of 10 to 20, an edit at 15
        // is dropped and one at 20 still applies.
        if (edit.from < copied) continue;  // overlapping a removal already made
        result.append(text, copied, edit.from - copied);
        result += edit.inserted;
        copied = edit.to;
    }
    result.append(text, copied, std::string::npos);
    return result;
}

}  // namespace sdkwire
