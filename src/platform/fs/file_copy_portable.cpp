#include "platform/fs/file_copy.h"

namespace sdkwire {

bool copies_through_the_kernel() { return false; }

// Systems without a kernel copy that the tool knows of copy through the process.
bool copy_file_content(int from, int to, std::uint64_t size, FileCopyState& state) {
    return copy_file_content_through_buffer(from, to, size, state);
}

}  // namespace sdkwire
