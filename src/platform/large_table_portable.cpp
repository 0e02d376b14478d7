#include "platform/large_table.h"

namespace sdkwire {

void* allocate_large_table(std::size_t bytes) { return ::operator new(bytes); }

void free_large_table(void* memory, std::size_t) noexcept { ::operator delete(memory); }

}  // namespace sdkwire
