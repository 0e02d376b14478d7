#pragma once

#include <optional>
#include <string>

namespace sdkwire {

// Makes the two folders change places in one step, where the system and the file system can: at
// no moment does either path stand empty. False, with errno set, where they cannot; ENOTSUP,
// ENOSYS or EINVAL then say that this file system, or this system, swaps nothing.
bool swap_folders(const std::string& first, const std::string& second);

// Puts the folder at `staged` in the place of `path`, in the same folder. Where nothing stands at
// `path`, `staged` is renamed to it. Where a folder stands there, the two are swapped; where the
// file system cannot swap, the old folder is first renamed to `aside`. Gives where the old folder
// now lies (`staged` or `aside`), or nothing when none stood at `path`. A failure throws an Error
// naming `path`, with both folders where they were.
std::optional<std::string> put_folder_in_place(const std::string& staged, const std::string& path,
                                               const std::string& aside);

}  // namespace sdkwire
