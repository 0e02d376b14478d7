#include "platform/heap_reuse.h"

namespace sdkwire {

// The system allocator is left as it is configured.
void keep_freed_memory_for_reuse() {}

}  // namespace sdkwire
