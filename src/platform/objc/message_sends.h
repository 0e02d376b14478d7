#pragma once

#include <string_view>

namespace sdkwire {

// Whether the code holds a message expression "[receiver keyword: … keyword: …]" that sends
// `selector`, in any spelling, to a receiver whose text names `receiver` (any receiver where
// `receiver` is empty). Comments, literals and preprocessor lines are not code.
bool sends_selector(std::string_view code, std::string_view receiver, std::string_view selector);

}  // namespace sdkwire
