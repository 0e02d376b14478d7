#pragma once

#include <string>

#include "platform/fs/disk.h"

namespace sdkwire {

// How the user who runs the tool may replace the file at `path`, by the system's access test
// (access(2), W_OK): the owner's, the group's and other users' permission bits count as it
// applies them, and root may write whatever a writable file system holds. The file is tested
// through its links; the folder tested is the one that holds the file they lead to, where the
// new content is created before it is renamed over the file.
WriteAccess write_access_of(const std::string& path);

// Whether the file at `path` (links followed) may be opened for writing by this user: what an
// atomic replacement asks before it renames new content over a file, since the rename itself
// never asks the file.
bool may_open_for_writing(const std::string& path);

// What is said of a file that may not be replaced for want of write permission.
std::string read_only_problem();
std::string read_only_folder_problem();

}  // namespace sdkwire
