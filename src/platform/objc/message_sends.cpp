#include "platform/objc/message_sends.h"

#include <string>
#include <vector>

#include "platform/objc/code_characters.h"
#include "platform/objc/code_mask.h"

namespace sdkwire {
namespace {


// One "[" being read: where its receiver's text ends (at its first keyword) and the keywords
// read at its own depth so far.
struct OpenSend {
    std::size_t open = 0;
    std::size_t receiver_end = std::string::npos;
    std::string selector;
    int nesting = 0;  // parentheses and braces opened inside it and not yet closed
};

bool names(std::string_view text, std::string_view receiver) {
    return receiver.empty() || text.find(receiver) != std::string_view::npos;
}

}  // namespace

std::vector<MessageSend> message_sends(std::string_view code) {
    const std::string mask = code_mask(code);
    std::vector<MessageSend> found;
    std::vector<OpenSend> open;
    for (std::size_t at = 0; at < mask.size(); ++at) {
        const char character = mask[at];
        if (character == '[') {
            open.push_back({at, std::string::npos, {}, 0});
        } else if (character == ']') {
            if (open.empty()) continue;
            const OpenSend send = open.back();
            open.pop_back();
            if (send.receiver_end != std::string::npos) {
                found.push_back(
                    {mask.substr(send.open + 1, send.receiver_end - send.open - 1), send.selector, send.open});
                continue;
            }
            // A unary message: its selector is the last name.
            std::size_t end = at;
            while (end > send.open + 1 && space(mask[end - 1])) --end;
            std::size_t start = end;
            while (start > send.open + 1 && identifier_character(mask[start - 1])) --start;
            found.push_back(
                {mask.substr(send.open + 1, start - send.open - 1), mask.substr(start, end - start), send.open});
        } else if (open.empty()) {
            continue;
        } else if (character == '(' || character == '{') {
            ++open.back().nesting;
        } else if (character == ')' || character == '}') {
            --open.back().nesting;
        } else if (character == ':' && open.back().nesting == 0) {
            // The keyword is the identifier before the colon, spaces between allowed; a colon with
            // none names an unnamed part.
            std::size_t end = at;
            while (end > open.back().open + 1 && space(mask[end - 1])) --end;
            std::size_t start = end;
            while (start > open.back().open + 1 && identifier_character(mask[start - 1])) --start;
            if (start == open.back().open + 1) continue;  // "[x ? a : b]" and the like: no keyword
            if (open.back().receiver_end == std::string::npos) open.back().receiver_end = start;
            open.back().selector += mask.substr(start, end - start) + ":";
        }
    }
    return found;
}

bool sends_selector(std::string_view code, std::string_view receiver, std::string_view selector) {
    for (const MessageSend& send : message_sends(code)) {
        if (send.selector == selector && names(send.receiver, receiver)) return true;
    }
    return false;
}

}  // namespace sdkwire
