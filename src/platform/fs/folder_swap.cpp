#include "platform/fs/folder_swap.h"

#include <stdio.h>

#include <cerrno>

#include "platform/diagnostics/error.h"
#include "platform/fs/system_message.h"

namespace sdkwire {
namespace {

bool swaps_nothing(int error) { return error == ENOTSUP || error == ENOSYS || error == EINVAL; }

Error not_put_in_place(const std::string& staged, const std::string& path, int error) {
    return Error::at(path, "cannot put the new copy " + staged + " in its place: " + system_message(error));
}

}  // namespace

std::optional<std::string> put_folder_in_place(const std::string& staged, const std::string& path,
                                               const std::string& aside) {
    // A rename takes the place of nothing, or of an empty folder, which holds nothing to keep.
    if (::rename(staged.c_str(), path.c_str()) == 0) return std::nullopt;
    if (errno != ENOTEMPTY && errno != EEXIST) throw not_put_in_place(staged, path, errno);
    if (swap_folders(staged, path)) return staged;
    if (!swaps_nothing(errno)) throw not_put_in_place(staged, path, errno);
    if (::rename(path.c_str(), aside.c_str()) != 0) throw not_put_in_place(staged, path, errno);
    if (::rename(staged.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::rename(aside.c_str(), path.c_str());
        throw not_put_in_place(staged, path, error);
    }
    return aside;
}

}  // namespace sdkwire
