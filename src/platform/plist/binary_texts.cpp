#include "platform/plist/binary_texts.h"

namespace sdkwire {
namespace {

constexpr std::size_t signature_size = 8;  // "bplist00"
// Where the trailer's numbers stand within its 32 bytes.
constexpr std::size_t trailer_size = 32;
constexpr std::size_t offset_size_in_trailer = 6;
constexpr std::size_t reference_size_in_trailer = 7;
constexpr std::size_t object_count_in_trailer = 8;
constexpr std::size_t top_object_in_trailer = 16;
constexpr std::size_t offset_table_in_trailer = 24;
// Object markers: the high four bits tell the kind, the low four the length or "longer" (15).
constexpr unsigned ascii_text = 0x5;
constexpr unsigned utf16_text = 0x6;
constexpr unsigned integer = 0x1;
constexpr unsigned length_follows = 0xF;

// The text object's bytes, or nothing when the object at `at` is no text or does not fit.
std::optional<std::string_view> text_object(std::string_view bytes, std::uint64_t at, bool& utf16) {
    const auto marker = big_endian_number(bytes, at, 1);
    if (!marker || (*marker >> 4 != ascii_text && *marker >> 4 != utf16_text)) return std::nullopt;
    utf16 = *marker >> 4 == utf16_text;
    std::uint64_t length = *marker & 0xF;
    std::uint64_t start = at + 1;
    if (length == length_follows) {
        const auto length_marker = big_endian_number(bytes, start, 1);
        if (!length_marker || *length_marker >> 4 != integer || (*length_marker & 0xF) > 3) return std::nullopt;
        const std::uint64_t length_size = std::uint64_t{1} << (*length_marker & 0xF);
        const auto long_length = big_endian_number(bytes, start + 1, length_size);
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

std::optional<std::uint64_t> big_endian_number(std::string_view bytes, std::uint64_t at, std::uint64_t size) {
    if (size == 0 || size > 8 || at > bytes.size() || size > bytes.size() - at) return std::nullopt;
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

std::optional<BinaryTrailer> binary_trailer(std::string_view bytes) {
    if (bytes.size() < signature_size + trailer_size) return std::nullopt;
    const std::uint64_t at = bytes.size() - trailer_size;
    return BinaryTrailer{
        .offset_size = *big_endian_number(bytes, at + offset_size_in_trailer, 1),
        .reference_size = *big_endian_number(bytes, at + reference_size_in_trailer, 1),
        .object_count = *big_endian_number(bytes, at + object_count_in_trailer, 8),
        .top_object = *big_endian_number(bytes, at + top_object_in_trailer, 8),
        .offset_table = *big_endian_number(bytes, at + offset_table_in_trailer, 8),
    };
}

std::optional<std::uint64_t> binary_object_offset(std::string_view bytes, const BinaryTrailer& trailer,
                                                  std::uint64_t index) {
    if (trailer.offset_size == 0 || trailer.offset_size > 8 || index > bytes.size()) return std::nullopt;
    // Neither product nor sum can wrap: the index is at most the size of the bytes.
    if (trailer.offset_table > bytes.size()) return std::nullopt;
    return big_endian_number(bytes, trailer.offset_table + index * trailer.offset_size, trailer.offset_size);
}

bool binary_texts_hold_nul(std::string_view bytes) {
    const auto trailer = binary_trailer(bytes);
    if (!trailer) return false;
    // A table that claims more entries than the bytes can hold is cut to what they hold.
    for (std::uint64_t index = 0; index < trailer->object_count && index < bytes.size(); ++index) {
        const auto offset = binary_object_offset(bytes, *trailer, index);
        if (!offset) break;
        bool utf16 = false;
        const auto text = text_object(bytes, *offset, utf16);
        if (text && holds_nul(*text, utf16)) return true;
    }
    return false;
}

}  // namespace sdkwire
