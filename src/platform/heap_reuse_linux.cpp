#include <malloc.h>
#include <sys/mman.h>

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "platform/heap_reuse.h"

namespace sdkwire {

namespace {

void grow_heap_on_huge_pages() {
    // Address space only: nothing of it is memory until the run touches it. What a large run
    // needs (about four times its project file) fits for projects up to 50 MB or so; beyond that
    // the heap grows as usual.
    constexpr std::size_t heap_bytes = std::size_t{256} << 20;
    constexpr std::uintptr_t huge_page = std::uintptr_t{2} << 20;
    void* block = std::malloc(heap_bytes);
    if (block == nullptr) return;
    const auto first = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t start = (first + huge_page - 1) & ~(huge_page - 1);
    const std::uintptr_t end = (first + heap_bytes) & ~(huge_page - 1);
    // Only advice: where the kernel offers no transparent huge pages, nothing changes.
    if (end > start) {
        [[maybe_unused]] const int advised = ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
    // Freed, the block stays in the heap (trimming is off) for the run's allocations to use.
    std::free(block);
}

}  // namespace

void keep_freed_memory_for_reuse() {
    // Large blocks come from the heap like small ones, rather than from mappings of their own that
    // go back to the system when freed; and the heap's free top is never trimmed. The settings
    // only tune the allocator, so a C library that refuses one still runs the tool correctly.
    [[maybe_unused]] const int mappings_off = ::mallopt(M_MMAP_MAX, 0);
    [[maybe_unused]] const int trimming_off = ::mallopt(M_TRIM_THRESHOLD, INT_MAX);
    grow_heap_on_huge_pages();
}

}  // namespace sdkwire
