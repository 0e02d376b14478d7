#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/fs/disk.h"

namespace sdkwire {

// What copy_folder_tree(from, to) would make of a folder, found without writing anything.
struct CopySurvey {
    // The listing of every folder of the copy, by its path below the top ("" for the top, then
    // "a", "a/b", ...): the source's entries in the order the source lists them, each a folder
    // or a file (links are followed), or a link the copy keeps (kept_links.h).
    std::map<std::string, std::vector<FolderEntry>> folders;
    std::uint64_t entries = 0;  // files and folders below the top
    std::uint64_t bytes = 0;    // the files' sizes added up
};

// Walks `from` as copy_folder_tree(from, to) would copy it to `to`: links followed, and each
// fault of the source that would stop that copy (a link that leads nowhere, a special file, a
// file or folder that cannot be read, a link cycle, nesting deeper than 1000 folders, a copy that
// would land inside what it copies) stops the survey with the error the copy would throw. Where
// the folder that receives the copy takes names differing only in letter case for one (as macOS
// formats its disks), two such names in one folder of the source stop it too. Faults of the
// destination (no room, no permission) cannot be foreseen and are not looked for.
CopySurvey survey_copy(const std::string& from, const std::string& to);

struct TreeSize {
    std::uint64_t entries = 0;  // files, folders and links below the top
    std::uint64_t bytes = 0;    // the regular files' sizes added up
};

// What remove_folder_tree(path) would remove, links not followed; what cannot be listed counts
// as empty.
TreeSize measure_tree(const std::string& path);

}  // namespace sdkwire
