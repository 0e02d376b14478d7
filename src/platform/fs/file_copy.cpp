#include "platform/fs/file_copy.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace sdkwire {
namespace {

// Large enough that the number of calls, not their size, stops mattering for SDK files.
constexpr std::size_t buffer_size = std::size_t{1} << 20;

}  // namespace

bool write_all(int to, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(to, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool copy_file_content_through_buffer(int from, int to, std::uint64_t size, FileCopyState& state) {
    if (size == 0) return true;
    if (state.buffer.empty()) state.buffer.resize(buffer_size);
    while (size > 0) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, state.buffer.size()));
        const ssize_t got = ::read(from, state.buffer.data(), wanted);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (got == 0) return true;
        if (!write_all(to, std::string_view(state.buffer.data(), static_cast<std::size_t>(got)))) return false;
        size -= static_cast<std::uint64_t>(got);
    }
    return true;
}

}  // namespace sdkwire
