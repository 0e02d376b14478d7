#pragma once

#include <cstddef>
#include <new>

namespace sdkwire {

// Memory for the large tables the editor reads in no particular order (the text pool's hash
// table and its list of texts). Where the system offers it, such memory is backed by huge pages:
// a lookup in a table of megabytes otherwise pays for a page-table walk on top of the cache miss,
// and on virtual machines that walk costs more than the miss itself. Elsewhere it is plain memory.
void* allocate_large_table(std::size_t bytes);
void free_large_table(void* memory, std::size_t bytes) noexcept;

// Small tables come from the ordinary heap; only those worth a huge page of their own take the
// path above.
template <class T>
struct LargeTableAllocator {
    using value_type = T;
    static constexpr std::size_t large_bytes = std::size_t{1} << 20;

    LargeTableAllocator() = default;
    template <class U>
    LargeTableAllocator(const LargeTableAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < large_bytes) return static_cast<T*>(::operator new(bytes));
        return static_cast<T*>(allocate_large_table(bytes));
    }
    void deallocate(T* memory, std::size_t count) noexcept {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < large_bytes) {
            ::operator delete(memory);
        } else {
            free_large_table(memory, bytes);
        }
    }
    template <class U>
    friend bool operator==(const LargeTableAllocator&, const LargeTableAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace sdkwire
