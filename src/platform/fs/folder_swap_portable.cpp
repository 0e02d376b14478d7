#include <cerrno>

#include "platform/fs/folder_swap.h"

namespace sdkwire {

// Systems whose swap call the tool does not know rename the old folder aside first.
bool swap_folders(const std::string&, const std::string&) {
    errno = ENOTSUP;
    return false;
}

}  // namespace sdkwire
