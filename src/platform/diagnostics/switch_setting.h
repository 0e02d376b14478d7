#pragma once

#include <optional>
#include <string_view>

namespace sdkwire {

// An environment variable that turns something on: "1" is on; unset, empty or "0" is off; any
// other value is not understood (nothing), so that "yes" or " 1" never passes for off in silence.
std::optional<bool> switch_setting(const char* name);

// Stops the run when the variable holds a value that is not understood, naming the value and how
// to set it; `purpose` completes "set it to 1 ...", such as "for a preview".
void check_switch_setting(const char* name, std::string_view purpose);

}  // namespace sdkwire
