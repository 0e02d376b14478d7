#include "platform/xcodeproj/text_pool.h"

#include <bit>
#include <cstring>

namespace sdkwire::pbx {

namespace {

constexpr std::size_t block_bytes = 64 * 1024;
constexpr std::size_t first_table_size = 1024;

std::uint32_t tag_of(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

std::uint64_t load8(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, 8);
    return word;
}

std::uint64_t load4(const char* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

// Both halves of the full product folded together: one multiplication mixes every bit of both
// words, and two of them run side by side where a chain of shifts and multiplications would wait.
std::uint64_t fold_multiply(std::uint64_t left, std::uint64_t right) {
    __extension__ using Wide = unsigned __int128;
    const Wide product = static_cast<Wide>(left) * right;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

constexpr std::uint64_t mix0 = 0xA0761D6478BD642FULL;
constexpr std::uint64_t mix1 = 0xE7037ED1A0B428DBULL;
constexpr std::uint64_t mix2 = 0x8EBC6AF09C88C6E3ULL;

// Texts of up to sixteen bytes, as nearly all of a project's are, are read in at most two loads
// that may overlap; equal texts of equal length give equal words.
bool equal_short(const char* left, const char* right, std::size_t size) {
    if (size >= 8) return load8(left) == load8(right) && load8(left + size - 8) == load8(right + size - 8);
    if (size >= 4) return load4(left) == load4(right) && load4(left + size - 4) == load4(right + size - 4);
    for (std::size_t i = 0; i < size; ++i)
        if (left[i] != right[i]) return false;
    return true;
}

bool equal_texts(std::string_view left, std::string_view right) {
    if (left.size() != right.size()) return false;
    if (left.size() <= 16) return equal_short(left.data(), right.data(), left.size());
    return std::memcmp(left.data(), right.data(), left.size()) == 0;
}

}  // namespace

std::uint64_t text_hash(std::string_view text) {
    const char* data = text.data();
    std::size_t left = text.size();
    std::uint64_t seed = fold_multiply(left ^ mix0, mix1);
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    if (left <= 16) {
        if (left >= 8) {
            first = load8(data);
            last = load8(data + left - 8);
        } else if (left >= 4) {
            first = load4(data);
            last = load4(data + left - 4);
        } else if (left > 0) {
            first = static_cast<std::uint64_t>(static_cast<unsigned char>(data[0])) << 16 |
                    static_cast<std::uint64_t>(static_cast<unsigned char>(data[left / 2])) << 8 |
                    static_cast<unsigned char>(data[left - 1]);
        }
    } else {
        for (; left > 16; data += 16, left -= 16) seed = fold_multiply(load8(data) ^ mix1, load8(data + 8) ^ seed);
        first = load8(data + left - 16);
        last = load8(data + left - 8);
    }
    return fold_multiply(fold_multiply(first ^ mix1, last ^ seed) ^ mix2, seed ^ mix0);
}

TextPool::TextPool() { table_.resize(first_table_size); }
TextPool::TextPool(TextPool&&) noexcept = default;
TextPool& TextPool::operator=(TextPool&&) noexcept = default;
TextPool::~TextPool() = default;

std::string_view TextPool::store(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > block_bytes / 4) {
        // A large text gets a block of its own, so the free space of the shared block is kept.
        blocks_.push_back(std::make_unique<char[]>(text.size()));
        std::memcpy(blocks_.back().get(), text.data(), text.size());
        return {blocks_.back().get(), text.size()};
    }
    if (free_bytes_ < text.size()) {
        blocks_.push_back(std::make_unique<char[]>(block_bytes));
        free_space_ = blocks_.back().get();
        free_bytes_ = block_bytes;
    }
    char* place = free_space_;
    std::memcpy(place, text.data(), text.size());
    free_space_ += text.size();
    free_bytes_ -= text.size();
    return {place, text.size()};
}

void TextPool::rehash(std::size_t slots) {
    std::vector<Slot> bigger(slots);
    const std::size_t mask = slots - 1;
    for (const Slot slot : table_) {
        if (slot.entry == 0) continue;
        std::size_t at = text_hash(views_[slot.entry - 1]) & mask;
        while (bigger[at].entry != 0) at = (at + 1) & mask;
        bigger[at] = slot;
    }
    table_ = std::move(bigger);
}

void TextPool::reserve(std::size_t texts) {
    views_.reserve(texts);
    const std::size_t slots = std::bit_ceil(texts * 2);
    if (slots > table_.size()) rehash(slots);
}

std::optional<Atom> TextPool::find(std::string_view text) const {
    const std::uint64_t hash = text_hash(text);
    const std::uint32_t tag = tag_of(hash);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot slot = table_[at];
        if (slot.entry == 0) return std::nullopt;
        if (slot.tag == tag && equal_texts(views_[slot.entry - 1], text)) return Atom{slot.entry - 1};
    }
}

Atom TextPool::intern(std::string_view text) {
    const std::uint64_t hash = text_hash(text);
    const std::uint32_t tag = tag_of(hash);
    const std::size_t mask = table_.size() - 1;
    std::size_t at = hash & mask;
    for (;; at = (at + 1) & mask) {
        const Slot slot = table_[at];
        if (slot.entry == 0) break;
        if (slot.tag == tag && equal_texts(views_[slot.entry - 1], text)) return Atom{slot.entry - 1};
    }
    const Atom atom{static_cast<std::uint32_t>(views_.size())};
    views_.push_back(store(text));
    table_[at] = Slot{atom.index + 1, tag};
    if (views_.size() * 2 > table_.size()) rehash(table_.size() * 2);
    return atom;
}

}  // namespace sdkwire::pbx
