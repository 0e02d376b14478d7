#include "platform/fs/working_folder.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace sdkwire {

std::string working_folder() {
    // A folder's path may exceed PATH_MAX: the buffer grows until it holds it.
    for (std::size_t size = 4096; size <= (std::size_t{1} << 20); size *= 2) {
        std::vector<char> buffer(size);
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
        if (errno != ERANGE) return {};
    }
    return {};
}

}  // namespace sdkwire
