#include "platform/pbx_text_pool.h"

#include <cstring>
#include <functional>

namespace sdkwire::pbx {

namespace {

constexpr std::size_t block_bytes = 64 * 1024;
constexpr std::size_t first_table_size = 1024;

std::size_t hash_of(std::string_view text) { return std::hash<std::string_view>{}(text); }

}  // namespace

TextPool::TextPool() { table_.assign(first_table_size, 0); }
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

void TextPool::grow_table() {
    std::vector<std::uint32_t> bigger(table_.size() * 2, 0);
    const std::size_t mask = bigger.size() - 1;
    for (std::uint32_t entry : table_) {
        if (entry == 0) continue;
        std::size_t slot = hash_of(views_[entry - 1]) & mask;
        while (bigger[slot] != 0) slot = (slot + 1) & mask;
        bigger[slot] = entry;
    }
    table_ = std::move(bigger);
}

std::optional<Atom> TextPool::find(std::string_view text) const {
    const std::size_t mask = table_.size() - 1;
    for (std::size_t slot = hash_of(text) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = table_[slot];
        if (entry == 0) return std::nullopt;
        if (views_[entry - 1] == text) return Atom{entry - 1};
    }
}

Atom TextPool::intern(std::string_view text) {
    const std::size_t mask = table_.size() - 1;
    std::size_t slot = hash_of(text) & mask;
    for (;; slot = (slot + 1) & mask) {
        const std::uint32_t entry = table_[slot];
        if (entry == 0) break;
        if (views_[entry - 1] == text) return Atom{entry - 1};
    }
    const Atom atom{static_cast<std::uint32_t>(views_.size())};
    views_.push_back(store(text));
    table_[slot] = atom.index + 1;
    if (views_.size() * 2 > table_.size()) grow_table();
    return atom;
}

}  // namespace sdkwire::pbx
