#include "platform/text/source_text.h"

#include <cstdint>
#include <cstring>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"

namespace sdkwire {

namespace {

bool in_range(unsigned char byte, unsigned char low, unsigned char high) { return byte >= low && byte <= high; }

// The length of the well-formed UTF-8 character at `offset`, or 0 when the bytes there are not
// one. Overlong forms, surrogates and values past U+10FFFF are refused.
std::size_t well_formed_length(std::string_view bytes, std::size_t offset) {
    const auto byte_at = [&](std::size_t index) -> unsigned char {
        return offset + index < bytes.size() ? static_cast<unsigned char>(bytes[offset + index]) : 0;
    };
    const unsigned char lead = byte_at(0);
    if (lead < 0x80) return 1;
    // The allowed range of the second byte depends on the lead; later bytes are plain continuations.
    std::size_t length = 0;
    unsigned char second_low = 0x80;
    unsigned char second_high = 0xBF;
    if (in_range(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (in_range(lead, 0xE0, 0xEF)) {
        length = 3;
        if (lead == 0xE0) second_low = 0xA0;
        if (lead == 0xED) second_high = 0x9F;
    } else if (in_range(lead, 0xF0, 0xF4)) {
        length = 4;
        if (lead == 0xF0) second_low = 0x90;
        if (lead == 0xF4) second_high = 0x8F;
    } else {
        return 0;
    }
    if (!in_range(byte_at(1), second_low, second_high)) return 0;
    for (std::size_t index = 2; index < length; ++index) {
        if (!in_range(byte_at(index), 0x80, 0xBF)) return 0;
    }
    return length;
}

// The offset of the first byte at or after `offset` that may not be ASCII. Project files and
// sources are nearly all ASCII, and a word of eight bytes is tested at once.
std::size_t end_of_ascii_words(std::string_view bytes, std::size_t offset) {
    constexpr std::uint64_t high_bits = 0x8080808080808080ULL;
    for (; offset + sizeof(std::uint64_t) <= bytes.size(); offset += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + offset, sizeof word);
        if ((word & high_bits) != 0) break;
    }
    return offset;
}

}  // namespace

std::optional<TextPosition> first_invalid_utf8(std::string_view bytes) {
    for (std::size_t offset = end_of_ascii_words(bytes, 0); offset < bytes.size();) {
        const std::size_t length = well_formed_length(bytes, offset);
        if (length == 0) return position_of(bytes, offset);
        offset = end_of_ascii_words(bytes, offset + length);
    }
    return std::nullopt;
}

std::string with_lf_line_ends(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size(); ++offset) {
        if (text[offset] != '\r') {
            result += text[offset];
            continue;
        }
        result += '\n';
        if (offset + 1 < text.size() && text[offset + 1] == '\n') ++offset;
    }
    return result;
}

std::string read_source_text(const std::string& path) {
    const std::string bytes = disk().read_file(path);
    if (const auto position = first_invalid_utf8(bytes)) {
        throw Error::at(path, "not valid UTF-8", position->line, position->column);
    }
    return with_lf_line_ends(bytes);
}

void write_source_text(const std::string& path, std::string_view text) { disk().replace_file(path, text); }

}  // namespace sdkwire
