#include "platform/plist/binary_texts.h"

#include <cstdint>
#include <optional>

namespace sdkwire {
namespace {

// The trailer that ends the binary form: sizes, object count and where the offset table starts.
constexpr std::size_t trailer_size = 32;
constexpr std::size_t offset_size_in_trailer = 6;
constexpr std::size_t object_count_in_trailer = 8;
constexpr std::size_t offset_table_in_trailer = 24;
// Object markers: the high four bits tell the kind, the low four the length or "longer" (15).
constexpr unsigned ascii_text = 0x5;
constexpr unsigned utf16_text = 0x6;
constexpr unsigned integer = 0x1;
constexpr unsigned length_follows = 0xF;

std::optional<std::uint64_t> big_endian(std::string_view bytes, std::uint64_t at, std::uint64_t size) {
    if (size == 0 || size > 8 || at > bytes.size() || size > bytes.size() - at) return std::nullopt;
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The text object's bytes, or nothing when the object at `at` is no text or does not fit.
std::optional<std::string_view> text_object(std::string_view bytes, std::uint64_t at, bool& utf16) {
    const auto marker = big_endian(bytes, at, 1);
    if (!marker || (*marker >> 4 != ascii_text && *marker >> 4 != utf16_text)) return std::nullopt;
    utf16 = *marker >> 4 == utf16_text;
    std::uint64_t length = *marker & 0xF;
    std::uint64_t start = at + 1;
    if (length == length_follows) {
        const auto length_marker = big_endian(bytes, start, 1);
        if (!length_marker || *length_marker >> 4 != integer || (*length_marker & 0xF) > 3) return std::nullopt;
        const std::uint64_t length_size = std::uint64_t{1} << (*length_marker & 0xF);
        const auto long_length = big_endian(bytes, start + 1, length_size);
        if (!long_length) return std::nullopt;
        length = *long_length;
        start += 1 + length_size;
    }
    if (utf16) {
        if (length > bytes.size() / 2) return std::nullopt;
        length *= 2;
    }
    if (start > bytes.size() || length > bytes.size() - start) return std::nullopt;
    return bytes.substr(start, length);
}

bool holds_nul(std::string_view text, bool utf16) {
    if (!utf16) return text.find('\0') != std::string_view::npos;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        if (text[i] == '\0' && text[i + 1] == '\0') return true;
    return false;
}

}  // namespace

bool binary_texts_hold_nul(std::string_view bytes) {
    if (bytes.size() < trailer_size) return false;
    const std::uint64_t trailer = bytes.size() - trailer_size;
    const auto offset_size = big_endian(bytes, trailer + offset_size_in_trailer, 1);
    const auto objects = big_endian(bytes, trailer + object_count_in_trailer, 8);
    const auto table = big_endian(bytes, trailer + offset_table_in_trailer, 8);
    if (!offset_size || !objects || !table || *offset_size == 0 || *offset_size > 8) return false;
    // A table that claims more entries than the bytes can hold is cut to what they hold.
    for (std::uint64_t index = 0; index < *objects && index < bytes.size(); ++index) {
        const auto offset = big_endian(bytes, *table + index * *offset_size, *offset_size);
        if (!offset) break;
        bool utf16 = false;
        const auto text = text_object(bytes, *offset, utf16);
        if (text && holds_nul(*text, utf16)) return true;
    }
    return false;
}

}  // namespace sdkwire
