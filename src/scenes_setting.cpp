#include "scenes_setting.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/diagnostics/error.h"

namespace sdkwire {

ScenesRequest scenes_request() {
    const char* value = std::getenv("SDKWIRE_SCENES");
    const std::string_view text = value == nullptr ? "" : value;
    if (text.empty() || text == "warn") return ScenesRequest::warn;
    if (text == "adopt") return ScenesRequest::adopt;
    // Shown as given, but on one line.
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    throw Error::plain("SDKWIRE_SCENES=" + shown +
                       " is not understood: set it to adopt to have the run adopt the scene life cycle, to warn, or "
                       "leave it unset");
}

}  // namespace sdkwire
