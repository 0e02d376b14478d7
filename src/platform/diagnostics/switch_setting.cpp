#include "platform/diagnostics/switch_setting.h"

#include <cstdlib>
#include <string>

#include "platform/diagnostics/error.h"
#include "platform/text/shown_on_one_line.h"

namespace sdkwire {

std::optional<bool> switch_setting(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return false;
    const std::string_view text = value;
    if (text.empty() || text == "0") return false;
    if (text == "1") return true;
    return std::nullopt;
}

void check_switch_setting(const char* name, std::string_view purpose) {
    if (switch_setting(name)) return;
    throw Error::plain(std::string(name) + "=" + shown_on_one_line(std::getenv(name)) + " is not understood: set it to 1 " + std::string(purpose) +
                       ", or leave it unset");
}

}  // namespace sdkwire
