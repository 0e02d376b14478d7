#include "scenes_setting.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/diagnostics/error.h"
#include "platform/text/shown_on_one_line.h"

namespace sdkwire {

ScenesRequest scenes_request() {
    const char* value = std::getenv("SDKWIRE_SCENES");
    const std::string_view text = value == nullptr ? "" : value;
    if (text.empty() || text == "warn") return ScenesRequest::warn;
    if (text == "adopt") return ScenesRequest::adopt;
    throw Error::plain("SDKWIRE_SCENES=" + shown_on_one_line(text) +
                       " is not understood: set it to adopt to have the run adopt the scene life cycle, to warn, or "
                       "leave it unset");
}

}  // namespace sdkwire
