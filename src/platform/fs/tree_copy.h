#pragma once

#include <atomic>
#include <string>

#include "platform/fs/folder_reader.h"

namespace sdkwire {

// Copies the folder at `from` with everything in it to `to`, creating `to` and every missing
// folder above it. Symbolic links are followed: the copy holds ordinary files and folders with
// what they lead to; but for a link inside an .xcframework that stays inside it and leads to an
// entry, which is copied as a link with the same target text (kept_links.h). Contents, permission bits and access and modification times of every file
// and folder are kept, `to` included. A link that leads back into a folder above it, a link that
// leads nowhere, an entry that cannot be read, a special file (socket, fifo, device), a file that
// already stands in the copy, or a `to` inside `from` stops the copy with an Error naming the
// entry; what was copied until then stays. Once `stop` (when given) is raised, the copy stops at
// its next entry with an Error of copy_stopped_problem().
void copy_folder_tree(const std::string& from, const std::string& to, const std::atomic<bool>* stop = nullptr);

// What the copy makes of the entry `name` of the open folder `folder`, links followed. A link that
// leads nowhere, an entry that cannot be looked at and a special file stop it with an Error naming
// `entry_path`. The preview's survey asks the same, so that both stop with the same words.
enum class CopiedKind { folder, file };
CopiedKind copied_kind(int folder, const std::string& name, ListedType type, const std::string& entry_path);

// Why the copy stops once it is asked to.
const std::string& copy_stopped_problem();

// Why the copy stops at an entry whose name the destination already holds: on a file system that
// tells no letter case apart, another entry whose name differs only so was copied there first.
const std::string& name_taken_problem();

}  // namespace sdkwire
