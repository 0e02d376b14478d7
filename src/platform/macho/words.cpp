#include "platform/macho/words.h"

namespace sdkwire {

std::optional<std::uint32_t> word_at(std::string_view bytes, std::uint64_t offset, bool big_endian) {
    if (offset > bytes.size() || bytes.size() - offset < 4) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte =
            static_cast<unsigned char>(bytes[static_cast<std::size_t>(offset) + (big_endian ? i : 3 - i)]);
        value = (value << 8) | byte;
    }
    return value;
}

}  // namespace sdkwire
