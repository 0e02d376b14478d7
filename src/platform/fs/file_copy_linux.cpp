#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/fs/file_copy.h"

namespace sdkwire {
namespace {

// Within what one call may move on every system the tool is built for.
constexpr std::uint64_t max_bytes_per_call = std::uint64_t{1} << 30;

// The errors with which a kernel or a file system says it cannot do the copy itself, rather
// than that the copy is impossible.
bool kernel_declines(int error) {
    return error == EXDEV || error == ENOSYS || error == EINVAL || error == EOPNOTSUPP || error == EPERM;
}

}  // namespace

bool copies_through_the_kernel() { return true; }

bool copy_file_content(int from, int to, std::uint64_t size, FileCopyState& state) {
    while (size > 0 && !state.kernel_copy_refused) {
        const auto wanted = static_cast<std::size_t>(std::min(size, max_bytes_per_call));
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, wanted, 0);
        if (copied > 0) {
            size -= static_cast<std::uint64_t>(copied);
        } else if (copied == 0) {
            return true;
        } else if (errno == EINTR) {
            continue;
        } else if (kernel_declines(errno)) {
            state.kernel_copy_refused = true;
        } else {
            return false;
        }
    }
    // Both offsets have moved past what the kernel copied, so the buffer goes on from there.
    return copy_file_content_through_buffer(from, to, size, state);
}

}  // namespace sdkwire
