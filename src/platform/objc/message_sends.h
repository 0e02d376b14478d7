#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace sdkwire {

// Whether the code holds a message expression "[receiver keyword: … keyword: …]" that sends
// `selector`, in any spelling, to a receiver whose text names `receiver` (any receiver where
// `receiver` is empty). Comments, literals and preprocessor lines are not code.
bool sends_selector(std::string_view code, std::string_view receiver, std::string_view selector);

// A message expression of the code: its receiver's text as the code reads it (comments and
// literals blanked), its selector ("application:openURL:options:", or "class" for the unary
// "[x class]") and where its "[" stands.
struct MessageSend {
    std::string receiver;
    std::string selector;
    std::size_t open = 0;
};

// Every message expression of the code, inner ones before the ones that hold them.
std::vector<MessageSend> message_sends(std::string_view code);

}  // namespace sdkwire
