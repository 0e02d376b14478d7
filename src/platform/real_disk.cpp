#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/disk.h"
#include "platform/error.h"

namespace sdkwire {
namespace {

std::string system_message() { return std::strerror(errno); }

class RealDisk final : public Disk {
public:
    std::string read_file(const std::string& path) override {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw Error::at(path, "cannot read: " + system_message());
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    void replace_file(const std::string& path, std::string_view content) override {
        // Provisional: a plain rewrite until the atomic replacement lands.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) throw Error::at(path, "cannot write: " + system_message());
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

    std::optional<std::vector<FolderEntry>> list_folder(const std::string&) override { return std::nullopt; }
    void remove_tree(const std::string&) override {}
    void copy_tree(const std::string&, const std::string&) override {}
};

}  // namespace

Disk& real_disk() {
    static RealDisk disk;
    return disk;
}

}  // namespace sdkwire
