/*
 * Turns the bytes of a binary property list into a tree of values, or throws an error that carries
 * the file's name. The trailer is read first, since it gives the field widths and the offset table
 * through which objects are found by index. A first walk over the references then counts what they
 * expand to and refuses cycles; only after it does a second walk build the values, copying a
 * shared object once per reference. Both walks decode markers through the same step, which checks
 * an object's references before either follows them. A key path grows and shrinks with the second
 * walk, for its error messages.
 */
#include "platform/plist/binary_plist_reader.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/text/source_text.h"
#include "platform/text/utf8_encoding.h"

namespace sdkwire {
namespace {

const std::string cannot_be_read = "is not a property list: its binary form cannot be read";
constexpr std::size_t header_size = 8;  // "bplist00"
constexpr std::size_t trailer_size = 32;

// One object as its marker and bytes give it: its kind, where its payload starts, how long it is
// (bytes, or entries), and for a container the objects it refers to (a dictionary's keys first).
struct Object {
    unsigned kind = 0;  // the marker's high four bits
    unsigned info = 0;  // its low four bits
    std::size_t payload = 0;
    std::uint64_t count = 0;
    std::vector<std::uint64_t> references;
};

// Keeps a view of the bytes and a reference to the file name, so both must outlive the reader. It
// is built for one document: the two tables are sized by that document's trailer.
class BinaryReader {
public:
    BinaryReader(std::string_view bytes, const std::string& file, RepeatedKeys repeated)
        : bytes_(bytes), file_(file), repeated_(repeated) {}

    PlistValue document() {
        read_trailer();
        // Sized only once the trailer has passed its checks, so a corrupt count cannot ask for a
        // huge allocation. Every index used later is below this size: the top object is checked in
        // the trailer, the others as their references are read.
        states_.assign(static_cast<std::size_t>(object_count_), State::unseen);
        expansions_.assign(static_cast<std::size_t>(object_count_), 0);
        // Must come before the values are built: that walk has no cycle check of its own and would
        // recurse without end on an array that holds itself.
        if (expansion(top_object_, 0) > max_expanded_values) {
            refuse("holds references that would expand to more than " + std::to_string(max_expanded_values) +
                   " values, far more than an app property list; not read");
        }
        return value(top_object_);
    }

private:
    // An open object is on the path being counted, so meeting it again means a cycle. A counted
    // one has its total stored, so meeting it again is ordinary sharing.
    enum class State { unseen, open, counted };

    [[noreturn]] void refuse(const std::string& message) const { throw Error::at(file_, message); }

    // Big-endian: the bytes 01 02 give 258. There is no bounds check here, so the caller has to
    // prove the range first; a size above 8 would shift the leading bytes out.
    std::uint64_t number(std::size_t at, std::size_t size) const {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value = (value << 8) | static_cast<unsigned char>(bytes_[at + i]);
        return value;
    }

    void read_trailer() {
        if (bytes_.size() < header_size + trailer_size) refuse(cannot_be_read);
        const std::size_t trailer = bytes_.size() - trailer_size;
        offset_size_ = static_cast<unsigned char>(bytes_[trailer + 6]);
        reference_size_ = static_cast<unsigned char>(bytes_[trailer + 7]);
        object_count_ = number(trailer + 8, 8);
        top_object_ = number(trailer + 16, 8);
        table_ = number(trailer + 24, 8);
        // The size limit gets its own message only where the file has at least as many bytes as
        // objects. A larger count cannot be true, since each object needs a byte, and falls to the
        // general refusal below.
        if (object_count_ > max_binary_objects && object_count_ <= bytes_.size()) {
            refuse("holds more than " + std::to_string(max_binary_objects) +
                   " objects, far more than an app property list; not read");
        }
        // Dividing the room by the entry size avoids the overflow that multiplying a corrupt count
        // could cause. With the table at 100, the trailer at 110 and 2-byte offsets, 5 objects fit
        // and a count of 6 is refused.
        if (offset_size_ == 0 || offset_size_ > 8 || reference_size_ == 0 || reference_size_ > 8 ||
            object_count_ == 0 || object_count_ > max_binary_objects || top_object_ >= object_count_ ||
            table_ < header_size || table_ > trailer || (trailer - table_) / offset_size_ < object_count_) {
            refuse(cannot_be_read);
        }
    }

    // The offset of object `index`: after the header, before the offset table.
    std::size_t offset_of(std::uint64_t index) const {
        const std::uint64_t offset = number(static_cast<std::size_t>(table_ + index * offset_size_), offset_size_);
        // An offset that passes points at a readable byte, so the marker can be fetched without
        // another check.
        if (offset < header_size || offset >= table_) refuse(cannot_be_read);
        return static_cast<std::size_t>(offset);
    }

    // `size` bytes at `at` lie before the offset table, or the object is cut short.
    void check_within(std::size_t at, std::uint64_t size) const {
        // Written as a subtraction because the sum of position and size could wrap around. With
        // the table at 100, 10 bytes may start at 90 at the latest.
        if (size > table_ || at > table_ - size) refuse(cannot_be_read);
    }

    Object object(std::uint64_t index) const {
        std::size_t at = offset_of(index);
        Object found;
        const auto marker = static_cast<unsigned char>(bytes_[at]);
        found.kind = marker >> 4;
        found.info = marker & 0xF;
        ++at;
        const bool counted = found.kind == 0x4 || found.kind == 0x5 || found.kind == 0x6 || found.kind == 0xA ||
                             found.kind == 0xC || found.kind == 0xD;
        found.count = found.info;
        // Counts up to 14 fit in the marker; 15 says that an integer with its own marker follows.
        // For 5F 10 14, the second marker 10 means a one-byte count, 14 gives 20 bytes of text,
        // and the payload starts three bytes after the object does.
        if (counted && found.info == 0xF) {
            check_within(at, 1);
            const auto count_marker = static_cast<unsigned char>(bytes_[at]);
            if ((count_marker >> 4) != 0x1 || (count_marker & 0xF) > 3) refuse(cannot_be_read);
            const std::size_t size = std::size_t{1} << (count_marker & 0xF);
            check_within(at + 1, size);
            found.count = number(at + 1, size);
            at += 1 + size;
        }
        found.payload = at;
        if (found.kind == 0xA || found.kind == 0xD || found.kind == 0xC) {
            const std::uint64_t entries = found.kind == 0xD ? 2 * found.count : found.count;
            // Bounding the count by the table's offset keeps the product on the next line from
            // overflowing and so from passing the check with a small wrapped value.
            if (found.count > table_) refuse(cannot_be_read);
            check_within(at, entries * reference_size_);
            for (std::uint64_t entry = 0; entry < entries; ++entry) {
                const std::uint64_t reference =
                    number(at + static_cast<std::size_t>(entry * reference_size_), reference_size_);
                if (reference >= object_count_) refuse(cannot_be_read);
                found.references.push_back(reference);
            }
        }
        return found;
    }

    // How many values object `index` expands to, every shared object counted once per reference;
    // a cycle and nesting too deep are refused on the way.
    std::uint64_t expansion(std::uint64_t index, std::size_t depth) {
        const auto slot = static_cast<std::size_t>(index);
        // The stored total makes each object's references get walked once, however often it is
        // shared; without it the count itself would take as long as the expansion it guards
        // against.
        if (states_[slot] == State::counted) return expansions_[slot];
        if (states_[slot] == State::open) refuse("holds a reference cycle, which a property list cannot hold");
        const Object found = object(index);
        std::uint64_t total = 1;
        if (!found.references.empty() || found.kind == 0xA || found.kind == 0xD) {
            if (depth >= max_plist_depth) {
                refuse("nests dictionaries and arrays more than " + std::to_string(max_plist_depth) +
                       " levels deep, far more than an app property list");
            }
            states_[slot] = State::open;
            for (const std::uint64_t reference : found.references) {
                total += expansion(reference, depth + 1);
                // Held at one above the limit, which is enough to be refused and keeps the sums
                // from overflowing. Sharing doubles quickly: an array holding one number twice
                // counts 3, and an array holding that array twice counts 7.
                if (total > max_expanded_values) total = max_expanded_values + 1;
            }
        }
        states_[slot] = State::counted;
        expansions_[slot] = total;
        return total;
    }

    std::string text(const Object& found) const {
        std::string result;
        if (found.kind == 0x5) {
            check_within(found.payload, found.count);
            result.assign(bytes_.substr(found.payload, static_cast<std::size_t>(found.count)));
            if (result.find('\0') != std::string::npos) refuse(nul_text);
        } else {
            // Checked before the count is doubled, so that the byte length cannot wrap.
            if (found.count > table_) refuse(cannot_be_read);
            check_within(found.payload, 2 * found.count);
            for (std::uint64_t unit = 0; unit < found.count; ++unit) {
                std::uint32_t code =
                    static_cast<std::uint32_t>(number(found.payload + static_cast<std::size_t>(2 * unit), 2));
                if (code == 0) refuse(nul_text);
                if (code >= 0xD800 && code <= 0xDBFF && unit + 1 < found.count) {
                    const auto low =
                        static_cast<std::uint32_t>(number(found.payload + static_cast<std::size_t>(2 * unit + 2), 2));
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        // Joins a surrogate pair: D83D DE00 gives 10000 + F400 + 200 = 1F600 in
                        // hexadecimal. The extra step of the unit index passes over the low half.
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                        ++unit;
                    }
                }
                // A joined pair is above this range by now, so what is caught is a high half at
                // the end or before anything but a low half, and a low half on its own.
                if (code >= 0xD800 && code <= 0xDFFF) refuse("holds a UTF-16 text with a lone surrogate");
                append_utf8(result, code);
            }
        }
        // Matters for the one-byte texts, whose bytes were copied as they stand: ASCII passes, and
        // so does any other valid UTF-8.
        if (first_invalid_utf8(result)) refuse("holds text that is not valid UTF-8");
        return result;
    }

    PlistValue value(std::uint64_t index) {
        const Object found = object(index);
        switch (found.kind) {
            case 0x0:
                // Marker 08 is false and 09 is true. The refusals after it do not return, so
                // control never runs on into the integer case.
                if (found.info == 0x8 || found.info == 0x9) return found.info == 0x9;
                if (found.info == 0x0) refuse("holds a null object, which an app property list cannot hold");
                if (found.info == 0xF) refuse("holds a fill object, which an app property list cannot hold");
                refuse(cannot_be_read);
            case 0x1: return integer(found);
            case 0x2: {
                if (found.info != 2 && found.info != 3) refuse(cannot_be_read);
                const std::size_t size = std::size_t{1} << found.info;
                check_within(found.payload, size);
                const std::uint64_t bits = number(found.payload, size);
                if (size == 4) return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
                return std::bit_cast<double>(bits);
            }
            case 0x3:
                if (found.info != 3) refuse(cannot_be_read);
                check_within(found.payload, 8);
                return value_or_refusal(file_, "date", path_,
                                        read_binary_date(std::bit_cast<double>(number(found.payload, 8))));
            case 0x4:
                check_within(found.payload, found.count);
                return PlistData{std::string(bytes_.substr(found.payload, static_cast<std::size_t>(found.count)))};
            case 0x5:
            case 0x6: return text(found);
            case 0x8: {
                const std::size_t size = found.info + 1u;
                if (size > 8) refuse(cannot_be_read);
                check_within(found.payload, size);
                // A UID has no value type of its own here and becomes a dictionary with one entry:
                // the bytes 80 05 give CF$UID with 5. Its size is the low four bits plus one, not
                // a power of two as for integers.
                return PlistDictionary{{"CF$UID", PlistInteger::of_unsigned(number(found.payload, size))}};
            }
            case 0xA: {
                PlistArray items;
                items.reserve(found.references.size());
                for (const std::uint64_t reference : found.references) {
                    // The item's index goes on the path before the item is read, so that a refused
                    // date or 128-bit integer inside it can be located.
                    path_.emplace_back(items.size());
                    items.push_back(value(reference));
                    path_.pop_back();
                }
                return items;
            }
            case 0xC: refuse("holds a set, which a property list cannot hold");
            case 0xD: return dictionary(found);
            default: refuse(cannot_be_read);
        }
    }

    PlistValue integer(const Object& found) const {
        if (found.info > 4) refuse(cannot_be_read);
        const std::size_t size = std::size_t{1} << found.info;
        check_within(found.payload, size);
        if (size == 16) {
            return value_or_refusal(file_, "integer", path_,
                                    read_128_bit_integer(number(found.payload, 8), number(found.payload + 8, 8)));
        }
        const std::uint64_t bits = number(found.payload, size);
        // Only the 8-byte form is signed; shorter ones are not, so FF is 255. Eight bytes of FF
        // become the sign flag with magnitude 1, and the unsigned subtraction also holds for the
        // lowest value, whose magnitude is 2 to the 63rd.
        if (size == 8 && bits >= std::uint64_t{1} << 63) return PlistInteger{true, std::uint64_t{0} - bits};
        return PlistInteger::of_unsigned(bits);
    }

    PlistValue dictionary(const Object& found) {
        PlistDictionary entries;
        const std::size_t count = static_cast<std::size_t>(found.count);
        for (std::size_t entry = 0; entry < count; ++entry) {
            const Object key_object = object(found.references[entry]);
            if (key_object.kind != 0x5 && key_object.kind != 0x6) {
                refuse("holds a dictionary key that is not a text, which a property list cannot hold");
            }
            std::string key = text(key_object);
            // The path holds a pointer to this local key, so the entry has to be popped before the
            // key is moved into the dictionary below.
            path_.emplace_back(&key);
            // Keys come first and values after them in the same order: with 2 entries, the value
            // of key 0 is reference 2 and that of key 1 is reference 3.
            PlistValue item = value(found.references[count + entry]);
            path_.pop_back();
            if (entries.contains(key) && repeated_ == RepeatedKeys::refused) {
                refuse("holds the key \"" + key + "\" twice in one dictionary");
            }
            // Where repeated keys are not refused, the last value read for a key replaces the
            // earlier one.
            entries.insert_or_assign(std::move(key), std::move(item));
        }
        return entries;
    }

    const std::string nul_text = "holds a text with a NUL character, which an app property list cannot hold";
    std::string_view bytes_;
    const std::string& file_;
    RepeatedKeys repeated_;
    unsigned offset_size_ = 0;
    unsigned reference_size_ = 0;
    std::uint64_t object_count_ = 0;
    std::uint64_t top_object_ = 0;
    std::uint64_t table_ = 0;
    std::vector<State> states_;
    std::vector<std::uint64_t> expansions_;
    KeyPath path_;
};

}  // namespace

PlistValue read_binary_property_list(std::string_view bytes, const std::string& file, RepeatedKeys repeated) {
    return BinaryReader(bytes, file, repeated).document();
}

}  // namespace sdkwire
