#include <stdio.h>

#include "platform/fs/folder_swap.h"

namespace sdkwire {

bool swap_folders(const std::string& first, const std::string& second) {
    return ::renamex_np(first.c_str(), second.c_str(), RENAME_SWAP) == 0;
}

}  // namespace sdkwire
