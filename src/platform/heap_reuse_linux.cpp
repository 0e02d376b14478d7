#include <malloc.h>

#include <climits>

#include "platform/heap_reuse.h"

namespace sdkwire {

void keep_freed_memory_for_reuse() {
    // Large blocks come from the heap like small ones, rather than from mappings of their own that
    // go back to the system when freed; and the heap's free top is never trimmed. The settings
    // only tune the allocator, so a C library that refuses one still runs the tool correctly.
    [[maybe_unused]] const int mappings_off = ::mallopt(M_MMAP_MAX, 0);
    [[maybe_unused]] const int trimming_off = ::mallopt(M_TRIM_THRESHOLD, INT_MAX);
}

}  // namespace sdkwire
