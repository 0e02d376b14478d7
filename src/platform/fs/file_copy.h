#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace sdkwire {

// What one copy of many files carries from file to file.
struct FileCopyState {
    std::vector<char> buffer;          // for copying through the process, made on first need
    bool kernel_copy_refused = false;  // the kernel's fast path failed once; not tried again
};

// Copies `size` bytes from the current offset of the open file `from` to the current offset of
// `to`, through the kernel's own copy where the system has one and the file systems accept it,
// else through the buffer. Stops early, with success, if `from` turns out shorter. False (errno
// set) on a failure.
bool copy_file_content(int from, int to, std::uint64_t size, FileCopyState& state);

// Whether this build copies through a copy of the kernel's (which a file system may answer by
// sharing the file's extents) rather than through the process alone.
bool copies_through_the_kernel();

// Writes all of `data` to the open file, however many calls that takes. False (errno set) on a
// failure.
bool write_all(int to, std::string_view data);

// The plain way: read into the buffer, write it out. Same contract as copy_file_content.
bool copy_file_content_through_buffer(int from, int to, std::uint64_t size, FileCopyState& state);

}  // namespace sdkwire
