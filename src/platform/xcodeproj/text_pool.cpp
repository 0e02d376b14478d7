#include "platform/xcodeproj/text_pool.h"

#include <bit>
#include <cstring>

namespace sdkwire::pbx {

namespace {

constexpr std::size_t block_bytes = 64 * 1024;
constexpr std::size_t first_table_size = 1024;

std::uint32_t tag_of(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

// Every byte of a block is written before it is read, so it is not cleared first.
std::unique_ptr<char[]> uninitialized_block(std::size_t bytes) { return std::unique_ptr<char[]>(new char[bytes]); }

}  // namespace

TextPool::TextPool() { table_.resize(first_table_size); }
TextPool::TextPool(TextPool&&) noexcept = default;
TextPool& TextPool::operator=(TextPool&&) noexcept = default;
TextPool::~TextPool() = default;

std::string_view TextPool::store(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > block_bytes / 4) {
        // A large text gets a block of its own, so the free space of the shared block is kept.
        blocks_.push_back(uninitialized_block(text.size()));
        std::memcpy(blocks_.back().get(), text.data(), text.size());
        return {blocks_.back().get(), text.size()};
    }
    if (free_bytes_ < text.size()) {
        blocks_.push_back(uninitialized_block(block_bytes));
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
    const std::size_t slots = std::bit_ceil(texts + texts / 3 + 1);
    if (slots > table_.size()) rehash(slots);
}

std::optional<Atom> TextPool::find(std::string_view text) const {
    const std::uint64_t hash = text_hash(text);
    const std::uint32_t tag = tag_of(hash);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot slot = table_[at];
        if (slot.entry == 0) return std::nullopt;
        if (slot.tag == tag && views_[slot.entry - 1] == text) return Atom{slot.entry - 1};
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
        if (slot.tag == tag && views_[slot.entry - 1] == text) return Atom{slot.entry - 1};
    }
    const Atom atom{static_cast<std::uint32_t>(views_.size())};
    views_.push_back(store(text));
    table_[at] = Slot{atom.index + 1, tag};
    // Up to three quarters full: with linear probing a lookup still reads one or two cache lines.
    if (views_.size() * 4 > table_.size() * 3) rehash(table_.size() * 2);
    return atom;
}

}  // namespace sdkwire::pbx
