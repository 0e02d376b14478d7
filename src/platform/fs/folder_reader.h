#pragma once

#include <dirent.h>

#include <optional>
#include <string_view>

#include "platform/fs/unique_fd.h"

namespace sdkwire {

// What a folder listing says an entry is, without looking further.
enum class ListedType { folder, regular_file, symbolic_link, special, unknown };

struct ListedEntry {
    std::string_view name;  // valid until the next call of next()
    ListedType type = ListedType::unknown;
};

// The entries of an open folder, one at a time, in the order the file system gives them.
class FolderReader {
public:
    // Takes over the descriptor of an open folder; is_open() tells whether it could be read.
    explicit FolderReader(UniqueFd folder);
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool is_open() const { return stream_ != nullptr; }
    // The folder's descriptor, for calls relative to it; valid while the reader lives.
    int descriptor() const;
    // The next entry, "." and ".." left out; nothing at the end or on a failure (see error()).
    std::optional<ListedEntry> next();
    // The error number of a failed open or read, 0 when there was none.
    int error() const { return error_; }

private:
    DIR* stream_ = nullptr;
    int error_ = 0;
};

}  // namespace sdkwire
