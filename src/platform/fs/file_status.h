#pragma once

#include <sys/stat.h>
#include <time.h>

#include <array>

namespace sdkwire {

// What makes a file or folder the same one wherever it is reached from.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

inline FileIdentity identity_of(const struct stat& info) { return {info.st_dev, info.st_ino}; }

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

// Permission bits, including set-user-id, set-group-id and sticky.
inline mode_t permission_bits(const struct stat& info) { return static_cast<mode_t>(info.st_mode & 07777); }

// The process's file mode creation mask; reading it means setting it, so it is set back at once.
inline mode_t current_umask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace sdkwire
