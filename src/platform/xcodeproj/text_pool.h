#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/xcodeproj/hashing.h"

namespace sdkwire::pbx {

// A text of the project file, stored once in the project's TextPool. Two atoms of one pool are
// equal exactly when their texts are equal, so ids, keys and values compare as integers.
struct Atom {
    std::uint32_t index = 0;
    friend bool operator==(Atom, Atom) = default;
};

// Every distinct text of a project, stored once. Texts never move, so views stay valid for the
// pool's lifetime; nothing is ever removed.
class TextPool {
public:
    TextPool();
    TextPool(TextPool&&) noexcept;
    TextPool& operator=(TextPool&&) noexcept;
    ~TextPool();

    Atom intern(std::string_view text);
    // The atom of a text already in the pool; nothing when the pool has never seen it.
    std::optional<Atom> find(std::string_view text) const;
    std::string_view view(Atom atom) const { return views_[atom.index]; }
    std::size_t size() const { return views_.size(); }
    // Room for about that many texts without growing the table.
    void reserve(std::size_t texts);

private:
    struct Slot {
        std::uint32_t entry = 0;  // atom index + 1, 0 for a free slot
        std::uint32_t tag = 0;    // high bits of the text's hash, to skip most comparisons
    };

    std::string_view store(std::string_view text);
    void rehash(std::size_t slots);

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_space_ = nullptr;  // in the block texts are being added to
    std::size_t free_bytes_ = 0;
    std::vector<std::string_view> views_;
    std::vector<Slot> table_;  // open addressing, a power of two long
};

}  // namespace sdkwire::pbx
