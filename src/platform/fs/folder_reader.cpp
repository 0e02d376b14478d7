#include "platform/fs/folder_reader.h"

#include <cerrno>

namespace sdkwire {
namespace {

ListedType listed_type(unsigned char type) {
    switch (type) {
        case DT_DIR: return ListedType::folder;
        case DT_REG: return ListedType::regular_file;
        case DT_LNK: return ListedType::symbolic_link;
        case DT_UNKNOWN: return ListedType::unknown;
        default: return ListedType::special;
    }
}

bool is_dot_or_dot_dot(std::string_view name) { return name == "." || name == ".."; }

}  // namespace

FolderReader::FolderReader(UniqueFd folder) {
    if (!folder) {
        error_ = EBADF;
        return;
    }
    stream_ = ::fdopendir(folder.get());
    if (stream_) {
        folder.release();  // the stream owns it now
    } else {
        error_ = errno;
    }
}

FolderReader::~FolderReader() {
    if (stream_) ::closedir(stream_);
}

int FolderReader::descriptor() const { return dirfd(stream_); }

std::optional<ListedEntry> FolderReader::next() {
    if (!stream_ || error_ != 0) return std::nullopt;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream_);
        if (!entry) {
            error_ = errno;
            return std::nullopt;
        }
        const std::string_view name = entry->d_name;
        if (!is_dot_or_dot_dot(name)) return ListedEntry{name, listed_type(entry->d_type)};
    }
}

}  // namespace sdkwire
