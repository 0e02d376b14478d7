/*
 * Builds property lists in memory, as XML text or as binary bytes, along with dates and hex dumps
 * to go with them. The binary side works in two layers: a recursive writer flattens a value tree
 * into encoded objects that refer to each other by index, then an assembler joins those objects
 * and appends the offset table and trailer. Both layers rely on the root being object 0 and on
 * references of four bytes.
 */
#pragma once

#include <bit>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plist/property_list.h"

namespace sdkwire::testing {

// A whole XML property list around `body`, the root element.
inline std::string xml_plist(std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + std::string(body) + "\n</plist>\n";
}

// The bytes of a number, most significant first.
inline std::string big_endian(std::uint64_t value, std::size_t size) {
    std::string bytes(size, '\0');
    // Fills from the last byte backwards, so 0x0102 in 4 bytes gives 00 00 01 02. Bits that don't
    // fit in `size` are dropped.
    for (std::size_t i = 0; i < size; ++i) bytes[size - 1 - i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A whole binary property list of these objects, object 0 its root, references 4 bytes wide. The
// trailer gives offsets of `offset_size` bytes and `claimed_count` objects (when not 0).
inline std::string binary_plist(const std::vector<std::string>& objects, char offset_size = 4,
                                std::uint64_t claimed_count = 0) {
    std::string bytes = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(bytes.size());
        bytes += object;
    }
    const std::uint64_t table = bytes.size();
    // The table needs a usable width even when the trailer is to claim a size outside 1 to 8; it
    // then gets one byte per offset, while the trailer still carries `offset_size` unchanged.
    const auto width = static_cast<std::size_t>(offset_size > 0 && offset_size <= 8 ? offset_size : 1);
    for (const auto offset : offsets) bytes += big_endian(offset, width);
    // The trailer is 32 bytes: six zeros, the two size bytes, then the object count, root index
    // and table position in 8 bytes each.
    bytes += std::string(6, '\0') + offset_size + '\x04';
    bytes +=
        big_endian(claimed_count != 0 ? claimed_count : objects.size(), 8) + big_endian(0, 8) + big_endian(table, 8);
    return bytes;
}

// The binary form of a property list, as this test writes it: every value its own object, each
// text ASCII where it can be and UTF-16 otherwise, integers of 8 bytes (16 above the signed range),
// references 4 bytes wide, offsets 8.
class BinaryFormWriter {
public:
    // Call once per writer: `objects_` is not cleared, and a second root would not land at index
    // 0.
    std::string written(const PlistValue& root) {
        add(root);
        return binary_plist(objects_, 8);
    }

private:
    static std::string counted(unsigned kind, std::size_t count) {
        // Counts up to 14 fit in the marker's low half: kind 5 with count 3 is 0x53. From 15 on,
        // that half is 0xF and an 8-byte integer object with the count follows.
        if (count < 15) return std::string(1, static_cast<char>((kind << 4) | count));
        return std::string(1, static_cast<char>((kind << 4) | 0xF)) + '\x13' + big_endian(count, 8);
    }

    static std::string text_object(const std::string& text) {
        bool ascii = true;
        for (const char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        if (ascii) return counted(0x5, text.size()) + text;
        std::string units;
        std::size_t count = 0;
        for (std::size_t at = 0; at < text.size();) {
            const auto lead = static_cast<unsigned char>(text[at]);
            // The lead byte alone decides the length, so the text must be well-formed UTF-8. For
            // C3 A9 the length is 2 and the code becomes (0x03 << 6) | 0x29 = 0xE9.
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            std::uint32_t code = lead & (length == 1 ? 0x7F : length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
            for (std::size_t i = 1; i < length; ++i)
                code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
            at += length;
            if (code >= 0x10000) {
                // Codes beyond 16 bits become a surrogate pair: 0x1F600 leaves 0xF600, which gives
                // D83D DE00 and counts as two units.
                code -= 0x10000;
                units += big_endian(0xD800 + (code >> 10), 2) + big_endian(0xDC00 + (code & 0x3FF), 2);
                count += 2;
            } else {
                units += big_endian(code, 2);
                ++count;
            }
        }
        return counted(0x6, count) + units;
    }

    std::uint64_t add(const PlistValue& value) {
        const std::uint64_t index = objects_.size();
        // Takes the slot before recursing, so a container precedes its children and the root gets
        // index 0. The bytes are built in a local because nested calls may reallocate `objects_`.
        objects_.emplace_back();
        std::string object;
        if (const auto* text = std::get_if<std::string>(&value.content)) {
            object = text_object(*text);
        } else if (const auto* flag = std::get_if<bool>(&value.content)) {
            object = *flag ? "\x09" : "\x08";
        } else if (const auto* number = std::get_if<PlistInteger>(&value.content)) {
            // Eight-byte integers are read as signed, so magnitudes from 2^63 up need the 16-byte
            // form with a zero upper half.
            if (!number->negative && number->magnitude >= std::uint64_t{1} << 63) {
                object = '\x14' + big_endian(0, 8) + big_endian(number->magnitude, 8);
            } else {
                // Negative numbers are written in two's complement: magnitude 5 becomes FF FF FF
                // FF FF FF FF FB.
                object =
                    '\x13' + big_endian(number->negative ? std::uint64_t{0} - number->magnitude : number->magnitude, 8);
            }
        } else if (const auto* real = std::get_if<double>(&value.content)) {
            object = '\x23' + big_endian(std::bit_cast<std::uint64_t>(*real), 8);
        } else if (const auto* date = std::get_if<PlistDate>(&value.content)) {
            // Binary dates count seconds from the start of 2001 UTC, which is 978307200 in Unix
            // time.
            const double seconds = static_cast<double>(date->time.time_since_epoch().count() - 978307200);
            object = '\x33' + big_endian(std::bit_cast<std::uint64_t>(seconds), 8);
        } else if (const auto* data = std::get_if<PlistData>(&value.content)) {
            object = counted(0x4, data->bytes.size()) + data->bytes;
        } else if (const auto* array = std::get_if<PlistArray>(&value.content)) {
            std::vector<std::uint64_t> items;
            for (const PlistValue& item : *array) items.push_back(add(item));
            object = counted(0xA, items.size());
            for (const auto item : items) object += big_endian(item, 4);
        } else {
            const auto& dictionary = value.as<PlistDictionary>();
            std::vector<std::uint64_t> keys;
            std::vector<std::uint64_t> items;
            for (const auto& [key, item] : dictionary) {
                keys.push_back(add(PlistValue(key)));
                items.push_back(add(item));
            }
            // The count is of pairs, and the key references all come before the value references.
            // A root of {a: 1, b: 2} refers to 1, 3, 2, 4, since keys and values were added
            // alternately.
            object = counted(0xD, keys.size());
            for (const auto key : keys) object += big_endian(key, 4);
            for (const auto item : items) object += big_endian(item, 4);
        }
        objects_[index] = std::move(object);
        return index;
    }

    // An object's position here is its reference number, so entries are only appended or filled in
    // place.
    std::vector<std::string> objects_;
};

inline std::string binary_form_of(const PlistValue& root) { return BinaryFormWriter().written(root); }

// Bytes as two hexadecimal digits each, for messages.
inline std::string hex_bytes(std::string_view bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string hex;
    for (const char byte : bytes) {
        // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
        hex += digits[static_cast<unsigned char>(byte) >> 4];
        hex += digits[static_cast<unsigned char>(byte) & 0xF];
    }
    return hex;
}

inline PlistDate date_at(int year, unsigned month, unsigned day, int hours, int minutes, int seconds) {
    const std::chrono::sys_days calendar_day{std::chrono::year{year} / std::chrono::month{month} /
                                             std::chrono::day{day}};
    // Times past the end of a day carry over: hour 24 is midnight of the next day.
    return {calendar_day + std::chrono::hours{hours} + std::chrono::minutes{minutes} + std::chrono::seconds{seconds}};
}

}  // namespace sdkwire::testing
