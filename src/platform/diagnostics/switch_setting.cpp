#include "platform/diagnostics/switch_setting.h"

#include <cstdlib>
#include <string>

#include "platform/diagnostics/error.h"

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
    // Shown as given, but on one line.
    std::string shown;
    for (const char c : std::string_view(std::getenv(name))) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    throw Error::plain(std::string(name) + "=" + shown + " is not understood: set it to 1 " + std::string(purpose) +
                       ", or leave it unset");
}

}  // namespace sdkwire
