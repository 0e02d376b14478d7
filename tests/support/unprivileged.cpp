#include "support/unprivileged.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <stdexcept>

#include "support/run_binary.h"

namespace sdkwire::testing {

namespace fs = std::filesystem;

constexpr User nobody{65534, 65534};

std::optional<User> unprivileged_user() {
    if (::geteuid() != 0) return std::nullopt;
    return nobody;
}

bool permission_bits_testable() {
    if (::geteuid() != 0) return true;
    static const bool can_drop = status_in_child_as(nobody, [] { return ::geteuid() == nobody.uid ? 0 : 1; }) == 0;
    return can_drop;
}

void become(const User& user) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0) ::_exit(126);
}

int status_in_child_as(const std::optional<User>& user, const std::function<int()>& check) {
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        if (user) become(*user);
        int result = 125;
        try {
            result = check();
        } catch (...) {
            result = 124;
        }
        ::_exit(result);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {}
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void hand_over(const fs::path& tree, const std::optional<User>& user) {
    if (!user) return;
    const auto give = [&](const fs::path& path) {
        if (::lchown(path.c_str(), user->uid, user->gid) != 0)
            throw std::runtime_error("cannot chown " + path.string());
    };
    give(tree);
    for (auto entry = fs::recursive_directory_iterator(tree); entry != fs::recursive_directory_iterator(); ++entry) {
        give(entry->path());
    }
    for (fs::path folder = fs::absolute(tree).parent_path();; folder = folder.parent_path()) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) == 0 && (info.st_mode & S_IXOTH) == 0) {
            ::chmod(folder.c_str(), (info.st_mode & 07777) | S_IXOTH);
        }
        if (folder == folder.parent_path()) break;
    }
}

std::optional<std::string> binary_reachable_by(const User& user, std::string_view test) {
    static const std::unique_ptr<TemporaryFolder> folder = [] {
        auto made = std::make_unique<TemporaryFolder>();
        fs::permissions(made->path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
        const fs::path copy = made->path() / "sdkwire";
        fs::copy_file(sdkwire_binary(), copy);
        fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        return made;
    }();
    const std::string binary = (folder->path() / "sdkwire").string();
    // Started for real: a build that links libraries of its own folder (a library built into it, say)
    // cannot be started by the user when that folder is closed to them, though the copy can be read.
    const bool startable = status_in_child_as(user, [&] {
                               const int quiet = ::open("/dev/null", O_WRONLY);
                               if (quiet >= 0) {
                                   ::dup2(quiet, 1);
                                   ::dup2(quiet, 2);
                               }
                               ::execl(binary.c_str(), binary.c_str(), "--version", static_cast<char*>(nullptr));
                               return 126;
                           }) == 0;
    if (startable) return binary;
    std::cerr << "skipped: " << test
              << ": the user nobody cannot start the binary, even copied to an open folder (its libraries may lie in "
                 "a closed one)\n";
    return std::nullopt;
}

}  // namespace sdkwire::testing
