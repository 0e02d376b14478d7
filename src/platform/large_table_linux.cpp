#include <sys/mman.h>

#include <cstdlib>

#include "platform/large_table.h"

namespace sdkwire {

namespace {

constexpr std::size_t huge_page_bytes = std::size_t{2} << 20;

std::size_t whole_huge_pages(std::size_t bytes) { return (bytes + huge_page_bytes - 1) / huge_page_bytes * huge_page_bytes; }

}  // namespace

void* allocate_large_table(std::size_t bytes) {
    void* memory = nullptr;
    const std::size_t rounded = whole_huge_pages(bytes);
    if (::posix_memalign(&memory, huge_page_bytes, rounded) != 0) throw std::bad_alloc();
    // Only advice: a kernel without transparent huge pages leaves the memory as it is.
    [[maybe_unused]] const int advised = ::madvise(memory, rounded, MADV_HUGEPAGE);
    return memory;
}

void free_large_table(void* memory, std::size_t) noexcept { std::free(memory); }

}  // namespace sdkwire
