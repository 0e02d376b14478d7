#include <fcntl.h>
#include <stdio.h>

#include "platform/fs/folder_swap.h"

namespace sdkwire {

bool swap_folders(const std::string& first, const std::string& second) {
    return ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE) == 0;
}

}  // namespace sdkwire
