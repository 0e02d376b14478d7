#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <array>
#include <cerrno>
#include <cstdint>

namespace sdkwire {

// What makes a file or folder the same one wherever it is reached from.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

inline FileIdentity identity_of(const struct stat& info) { return {info.st_dev, info.st_ino}; }

// What a file was at a moment: which file, how long, when last modified. Another program's write
// changes one of them (a rename in place of it, the identity), on every file system with times
// finer than a second.
struct FileStamp {
    FileIdentity identity;
    std::int64_t size = 0;
    std::int64_t modified_seconds = 0;
    std::int64_t modified_nanoseconds = 0;
    bool operator==(const FileStamp&) const = default;
};

// Access and modification times in the order futimens and utimensat take them. The field names
// differ between systems (st_atim on Linux, st_atimespec on macOS); the one that exists is used.
template <typename Status>
std::array<timespec, 2> access_and_modification_times(const Status& info) {
    if constexpr (requires { info.st_atim; }) {
        return {info.st_atim, info.st_mtim};
    } else {
        return {info.st_atimespec, info.st_mtimespec};
    }
}

inline FileStamp stamp_of(const struct stat& info) {
    const timespec modified = access_and_modification_times(info)[1];
    return {identity_of(info), static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(modified.tv_sec),
            static_cast<std::int64_t>(modified.tv_nsec)};
}

// Permission bits, including set-user-id, set-group-id and sticky.
inline mode_t permission_bits(const struct stat& info) { return static_cast<mode_t>(info.st_mode & 07777); }

// The process's file mode creation mask; reading it means setting it, so it is set back at once.
inline mode_t current_umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Whether an openat with O_NOFOLLOW failed with `error` because the entry `name` of the folder
// `parent` is a symbolic link. Linux says so with ELOOP; macOS may test O_DIRECTORY first and say
// ENOTDIR, FreeBSD says EMLINK; for those the entry itself is looked at.
inline bool refused_as_symbolic_link(int parent, const char* name, int error) {
    if (error == ELOOP) return true;
    if (error != ENOTDIR && error != EMLINK) return false;
    struct stat info {};
    return ::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

}  // namespace sdkwire
