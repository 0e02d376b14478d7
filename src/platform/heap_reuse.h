#pragma once

namespace sdkwire {

// Asks the C library to keep memory the run frees for the run's later allocations instead of
// handing it back to the system. A run reads and writes the whole project file twice and builds
// two models of it, one after the other; memory handed back would have to be faulted in again,
// page by page, for the next one. Call once, first thing in main. Where the C library offers no
// such setting, nothing changes.
void keep_freed_memory_for_reuse();

}  // namespace sdkwire
