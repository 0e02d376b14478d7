#include "platform/text/shown_on_one_line.h"

namespace sdkwire {

std::string shown_on_one_line(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        shown += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    return shown;
}

}  // namespace sdkwire
