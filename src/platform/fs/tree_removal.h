#pragma once

#include <string>

namespace sdkwire {

// Removes the folder at `path` with everything in it. Symbolic links inside are removed
// themselves; what they lead to is never touched, and the walk never leaves the folder through
// one. A `path` that is a symbolic link, not a folder, or ends in "." or ".." is refused. Throws
// Error naming the first entry that cannot be removed.
void remove_folder_tree(const std::string& path);

}  // namespace sdkwire
