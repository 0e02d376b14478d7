#include "support/deep_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "platform/fs/tree_removal.h"
#include "platform/fs/unique_fd.h"

namespace sdkwire::testing {
namespace {

// The folder at a path of any length, reached one name at a time.
UniqueFd open_deep_folder(const std::string& path) {
    UniqueFd folder(::open(path.starts_with('/') ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (std::size_t start = 0; folder && start < path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) {
            folder = UniqueFd(
                ::openat(folder.get(), path.substr(start, end - start).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        }
        start = end + 1;
    }
    if (!folder) throw std::runtime_error("cannot open the deep folder " + path);
    return folder;
}

}  // namespace

std::string make_deep_folders(const std::string& top, int levels, std::string_view prefix) {
    UniqueFd folder = open_deep_folder(top);
    std::string path = top;
    for (int level = 0; level < levels; ++level) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", level);
        const std::string name = std::string(prefix) + number;
        if (::mkdirat(folder.get(), name.c_str(), 0755) != 0) throw std::runtime_error("cannot make " + name);
        folder = UniqueFd(::openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder) throw std::runtime_error("cannot open " + name);
        path += "/" + name;
    }
    return path;
}

void write_deep_file(const std::string& path, std::string_view content) {
    const auto slash = path.rfind('/');
    const UniqueFd folder = open_deep_folder(path.substr(0, slash));
    UniqueFd file(
        ::openat(folder.get(), path.substr(slash + 1).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file || ::write(file.get(), content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
        throw std::runtime_error("cannot write the deep file " + path);
    }
}

void remove_deep_tree(const std::string& top) { remove_folder_tree(top); }

}  // namespace sdkwire::testing
