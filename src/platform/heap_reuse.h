#pragma once

namespace sdkwire {

// Asks the C library to keep memory the run frees for the run's later allocations instead of
// handing it back to the system. A run reads and writes the whole project file twice and builds
// two models of it, one after the other; memory handed back would have to be faulted in again,
// page by page, for the next one.
//
// It also grows the heap once, up front, by a large block of address space whose memory, once
// touched, comes in huge pages where the system offers them. A run touches tens of megabytes for
// a large project; in pages of 4 KB that is thousands of page faults, and on virtual machines a
// page fault costs several times more than on bare metal: reading, parsing and writing a 10 MB
// project the first time in a process took three to four times as long as the same work repeated.
//
// Call once, first thing in main. Where the C library or the kernel offers no such setting,
// nothing changes.
void keep_freed_memory_for_reuse();

}  // namespace sdkwire
