#include <sys/clonefile.h>
#include <sys/types.h>

#include <cerrno>

#include "platform/fs/file_clone.h"

// The extended-attribute calls of macOS (<sys/xattr.h>), declared as the system declares them:
// the macOS headers that the cross-compiling check in CI builds against leave that header out.
extern "C" {
ssize_t flistxattr(int fd, char* namebuff, size_t size, int options);
int fremovexattr(int fd, const char* name, int options);
}

namespace sdkwire {
namespace {

constexpr int xattr_nofollow = 0x0001;  // XATTR_NOFOLLOW

// Splits the list the system gives, names each ending in a NUL.
std::vector<std::string> split_names(const std::string& list) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        if (end == std::string::npos) break;
        if (end > at) names.emplace_back(list, at, end - at);
        at = end + 1;
    }
    return names;
}

class SystemFileCloner final : public FileCloner {
public:
    bool clone(int source, int destination_folder, const std::string& name) override {
        // The clone is the run's own file, as a file the copy writes is: no owner copied.
        return ::fclonefileat(source, destination_folder, name.c_str(), CLONE_NOFOLLOW | CLONE_NOOWNERCOPY) == 0;
    }

    bool attribute_names(int file, std::vector<std::string>& names) override {
        for (;;) {
            const ssize_t size = ::flistxattr(file, nullptr, 0, xattr_nofollow);
            if (size < 0) return false;
            std::string list(static_cast<std::size_t>(size), '\0');
            const ssize_t got = ::flistxattr(file, list.data(), list.size(), xattr_nofollow);
            if (got < 0 && errno == ERANGE) continue;  // grown since it was measured
            if (got < 0) return false;
            list.resize(static_cast<std::size_t>(got));
            names = split_names(list);
            return true;
        }
    }

    bool remove_attribute(int file, const std::string& name) override {
        return ::fremovexattr(file, name.c_str(), xattr_nofollow) == 0 || errno == ENOATTR;
    }
};

}  // namespace

FileCloner& system_file_cloner() {
    static SystemFileCloner cloner;
    return cloner;
}

}  // namespace sdkwire
