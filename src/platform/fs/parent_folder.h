#pragma once

#include <string>

#include "platform/fs/unique_fd.h"

namespace sdkwire {

// A path split into its parent folder, opened, and its last name, so that calls relative to the
// parent act on exactly that name and never follow a symbolic link standing there.
struct EntryInParent {
    UniqueFd parent;   // not open (errno set) when the parent folder cannot be opened
    std::string name;  // the last name of the path, trailing "/" characters left out
};

EntryInParent open_parent_of(const std::string& path);

}  // namespace sdkwire
