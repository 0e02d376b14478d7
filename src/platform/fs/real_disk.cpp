#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/diagnostics/error.h"
#include "platform/fs/atomic_write.h"
#include "platform/fs/disk.h"
#include "platform/fs/file_status.h"
#include "platform/fs/folder_reader.h"
#include "platform/fs/folder_swap.h"
#include "platform/fs/system_message.h"
#include "platform/fs/tree_copy.h"
#include "platform/fs/tree_removal.h"
#include "platform/fs/unique_fd.h"
#include "platform/fs/write_access.h"

namespace sdkwire {
namespace {

PathKind kind_of_listed(int folder, const ListedEntry& entry) {
    switch (entry.type) {
        case ListedType::folder: return PathKind::folder;
        case ListedType::regular_file:
        case ListedType::special: return PathKind::other;
        case ListedType::symbolic_link:
        case ListedType::unknown: break;
    }
    const std::string name(entry.name);
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return PathKind::other;
    if (S_ISDIR(info.st_mode)) return PathKind::folder;
    if (!S_ISLNK(info.st_mode)) return PathKind::other;
    const bool leads_to_folder = ::fstatat(folder, name.c_str(), &info, 0) == 0 && S_ISDIR(info.st_mode);
    return leads_to_folder ? PathKind::link_to_folder : PathKind::other;
}

// A folder opened one name at a time, each relative to the one before, for a path longer than the
// system takes in one call; links are followed as a whole path's would be.
UniqueFd open_folder_step_by_step(const std::string& path) {
    UniqueFd folder(::open(path.starts_with('/') ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (std::size_t start = 0; folder && start < path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) {
            const std::string name = path.substr(start, end - start);
            folder = UniqueFd(::openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        }
        start = end + 1;
    }
    return folder;
}

UniqueFd open_folder(const std::string& path) {
    UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder && errno == ENAMETOOLONG) return open_folder_step_by_step(path);
    return folder;
}

struct FileToRead {
    UniqueFd file;
    std::size_t size = 0;  // when opened; the file may change while it is read
};

// A regular file opened for reading; anything else at the path is an error naming it.
FileToRead open_for_reading(const std::string& path) {
    // Not blocking, so that a fifo standing at the path is refused instead of waited on.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info {};
    if (!file || ::fstat(file.get(), &info) != 0) throw Error::at(path, "cannot read: " + system_message());
    if (S_ISDIR(info.st_mode)) throw Error::at(path, "cannot read: is a folder");
    if (!S_ISREG(info.st_mode)) throw Error::at(path, "cannot read: not a regular file");
    return {std::move(file), static_cast<std::size_t>(info.st_size)};
}

// Up to `room` bytes of the file from `offset` on; 0 at its end.
std::size_t read_some_at(const UniqueFd& file, const std::string& path, char* into, std::size_t room,
                         std::uint64_t offset) {
    for (;;) {
        const ssize_t got = ::pread(file.get(), into, room, static_cast<off_t>(offset));
        if (got >= 0) return static_cast<std::size_t>(got);
        if (errno != EINTR) throw Error::at(path, "cannot read: " + system_message());
    }
}

class RealDisk final : public Disk {
public:
    std::string read_file(const std::string& path) override {
        const auto [file, size] = open_for_reading(path);
        return content_of_open_file(file.get(), size, path);
    }

    FileText read_text(const std::string& path) override {
        const FileToRead opened = open_for_reading(path);
        return text_of_open_file(opened.file.get(), path);
    }

    std::optional<FileStamp> stamp_of(const std::string& path) override {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return std::nullopt;
        return sdkwire::stamp_of(info);
    }

    std::string read_part(const std::string& path, std::uint64_t offset, std::size_t count) override {
        const auto [file, size] = open_for_reading(path);
        if (offset >= size) return {};
        std::string content(std::min<std::size_t>(count, size - offset + 1), '\0');
        std::size_t filled = 0;
        while (filled < content.size()) {
            const std::size_t got =
                read_some_at(file, path, content.data() + filled, content.size() - filled, offset + filled);
            if (got == 0) break;
            filled += got;
        }
        content.resize(std::min(filled, count));
        return content;
    }

    void replace_file(const std::string& path, std::string_view content) override {
        replace_file_atomically(path, content);
    }
    FileText replace_file_checked(const std::string& path, std::span<const std::string_view> pieces,
                                  const std::function<void(std::string_view)>& check,
                                  const std::function<std::string()>& take_room) override {
        return replace_file_atomically_checked(path, pieces, check, take_room);
    }

    PathKind kind_of(const std::string& path) override {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return PathKind::nothing;
        if (S_ISDIR(info.st_mode)) return PathKind::folder;
        if (S_ISLNK(info.st_mode)) {
            struct stat target {};
            if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) return PathKind::link_to_folder;
        }
        return PathKind::other;
    }

    std::optional<std::vector<FolderEntry>> list_folder(const std::string& path) override {
        FolderReader reader(open_folder(path));
        if (!reader.is_open()) return std::nullopt;
        std::vector<FolderEntry> entries;
        while (const auto entry = reader.next()) {
            entries.push_back({std::string(entry->name), kind_of_listed(reader.descriptor(), *entry)});
        }
        if (reader.error() != 0) return std::nullopt;
        return entries;
    }

    void remove_tree(const std::string& path) override { remove_folder_tree(path); }

    bool remove_file(const std::string& path) override {
        if (::unlink(path.c_str()) == 0) return true;
        if (errno == ENOENT) return false;
        throw Error::at(path, "cannot remove: " + system_message());
    }

    void copy_tree(const std::string& from, const std::string& to, const std::atomic<bool>* stop) override {
        copy_folder_tree(from, to, stop);
    }
    std::optional<std::string> put_folder_in_place(const std::string& staged, const std::string& path,
                                                   const std::string& aside) override {
        return sdkwire::put_folder_in_place(staged, path, aside);
    }

    std::optional<FileIdentity> identity_of(const std::string& path) override {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) return std::nullopt;
        return sdkwire::identity_of(info);
    }

    WriteAccess write_access(const std::string& path) override { return write_access_of(path); }
};

}  // namespace

Disk& real_disk() {
    static RealDisk disk;
    return disk;
}

}  // namespace sdkwire
