#include "source_patches/app_delegate_relays.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/objc/code_characters.h"
#include "platform/objc/code_mask.h"
#include "platform/objc/message_sends.h"

namespace sdkwire {
namespace {

// The index of the ")" that closes the "(" at `open`, or the text's size.
std::size_t closing_parenthesis(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t at = open; at < text.size(); ++at) {
        if (text[at] == '(') ++depth;
        if (text[at] == ')' && --depth == 0) return at;
    }
    return text.size();
}

// The expression without blanks, and without the casts and the parentheses around it.
std::string bare_expression(std::string_view text) {
    std::string bare;
    for (const char character : text) {
        if (!space(character)) bare += character;
    }
    while (!bare.empty() && bare.front() == '(') {
        const std::size_t close = closing_parenthesis(bare, 0);
        if (close >= bare.size()) break;
        bare = close + 1 == bare.size() ? bare.substr(1, close - 1) : bare.substr(close + 1);
    }
    return bare;
}

bool is_app_delegate(std::string_view bare) {
    for (const std::string_view spelling :
         {"UIApplication.sharedApplication.delegate", "[UIApplicationsharedApplication].delegate",
          "[[UIApplicationsharedApplication]delegate]", "[UIApplication.sharedApplicationdelegate]"}) {
        if (bare == spelling) return true;
    }
    return false;
}

// The variables that the code assigns the app delegate to: "AppDelegate *app = (AppDelegate *)…;".
std::vector<std::string> app_delegate_variables(std::string_view code) {
    const std::string mask = code_mask(code);
    std::vector<std::string> names;
    for (std::size_t at = mask.find('='); at != std::string::npos; at = mask.find('=', at + 1)) {
        const bool comparison = (at > 0 && std::string_view("=!<>").find(mask[at - 1]) != std::string_view::npos) ||
                                (at + 1 < mask.size() && mask[at + 1] == '=');
        if (comparison) continue;
        std::size_t end = at;
        while (end > 0 && space(mask[end - 1])) --end;
        std::size_t start = end;
        while (start > 0 && identifier_character(mask[start - 1])) --start;
        const std::size_t statement_end = std::min(mask.find(';', at), mask.size());
        if (start == end ||
            !is_app_delegate(bare_expression(std::string_view(mask).substr(at + 1, statement_end - at - 1))))
            continue;
        names.push_back(mask.substr(start, end - start));
    }
    return names;
}

}  // namespace

bool sends_to_app_delegate(std::string_view code, std::string_view selector) {
    const std::vector<MessageSend> sends = message_sends(code);
    const bool any =
        std::any_of(sends.begin(), sends.end(), [&](const MessageSend& send) { return send.selector == selector; });
    if (!any) return false;
    const std::vector<std::string> variables = app_delegate_variables(code);
    return std::any_of(sends.begin(), sends.end(), [&](const MessageSend& send) {
        if (send.selector != selector) return false;
        const std::string receiver = bare_expression(send.receiver);
        return is_app_delegate(receiver) || std::find(variables.begin(), variables.end(), receiver) != variables.end();
    });
}

bool sends_to_self(std::string_view code, std::string_view selector) {
    const std::vector<MessageSend> sends = message_sends(code);
    return std::any_of(sends.begin(), sends.end(), [&](const MessageSend& send) {
        return send.selector == selector && bare_expression(send.receiver) == "self";
    });
}

}  // namespace sdkwire
