// The copy's clone path, reached on Linux through a cloner that stands in for macOS's
// fclonefileat: a clone carries the source's extended attributes (com.apple.quarantine, for a
// downloaded SDK) and not its set-id bits, and the copy must leave what it always leaves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/file_clone.h"
#include "platform/fs/file_status.h"
#include "platform/fs/tree_copy.h"
#include "platform/fs/unique_fd.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;

constexpr const char* quarantine = "user.com.apple.quarantine";

// Makes each "clone" as a clone comes out of APFS: the bytes, the source's attribute, and a mode
// without the set-id bits.
class StandInCloner final : public FileCloner {
public:
    bool clone(int source, int destination_folder, const std::string& name) override {
        ++clones;
        if (refuse) {
            errno = ENOTSUP;
            return false;
        }
        struct stat info {};
        ::fstat(source, &info);
        const UniqueFd made(::openat(destination_folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                                     static_cast<mode_t>(info.st_mode & 0777)));
        if (!made) return false;
        std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
        if (::pread(source, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) return false;
        if (::write(made.get(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return false;
        return ::fsetxattr(made.get(), quarantine, "0081;", 5, 0) == 0;
    }
    bool attribute_names(int file, std::vector<std::string>& names) override {
        char list[4096];
        const ssize_t size = ::flistxattr(file, list, sizeof list);
        if (size < 0) return false;
        names.clear();
        for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(list + at)) + 1)
            names.emplace_back(list + at);
        return true;
    }
    bool remove_attribute(int file, const std::string& name) override {
        return ::fremovexattr(file, name.c_str()) == 0;
    }

    std::atomic<int> clones = 0;  // the copy may clone two files at once
    bool refuse = false;
};

bool attributes_supported(const fs::path& folder) {
    const fs::path probe = folder / "probe";
    testing::write_whole_file(probe, "x");
    const bool supported = ::setxattr(probe.c_str(), quarantine, "1", 1, 0) == 0;
    fs::remove(probe);
    return supported;
}

struct stat status_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

TEST(CloneCopy, AClonedFileIsLeftAsTheCopyLeavesAFile) {
    testing::TemporaryFolder folder;
    if (!attributes_supported(folder.path())) GTEST_SKIP() << "this file system keeps no user extended attributes";
    const fs::path sdk = folder.path() / "sdk";
    testing::write_whole_file(sdk / "Kit.framework/Kit", std::string(70000, 'k'));
    testing::write_whole_file(sdk / "tool", "#!/bin/sh\n");
    testing::write_whole_file(sdk / "Info.plist", "<plist/>\n");
    fs::permissions(sdk / "tool", static_cast<fs::perms>(02755));
    fs::permissions(sdk / "Info.plist", static_cast<fs::perms>(0444));
    const timespec modified{1'600'000'000, 123'456'789};
    for (const char* name : {"Kit.framework/Kit", "tool", "Info.plist"}) {
        const timespec times[2] = {modified, modified};
        ASSERT_EQ(::utimensat(AT_FDCWD, (sdk / name).c_str(), times, 0), 0);
    }

    StandInCloner cloner;
    const ScopedFileCloner installed(cloner);
    copy_folder_tree(sdk.string(), (folder.path() / "sdklibs").string());
    EXPECT_EQ(cloner.clones, 3);
    for (const char* name : {"Kit.framework/Kit", "tool", "Info.plist"}) {
        SCOPED_TRACE(name);
        const fs::path copy = folder.path() / "sdklibs" / name;
        EXPECT_EQ(testing::read_whole_file(copy), testing::read_whole_file(sdk / name));
        const struct stat source_info = status_of(sdk / name);
        const struct stat copy_info = status_of(copy);
        EXPECT_EQ(permission_bits(copy_info), permission_bits(source_info));
        EXPECT_EQ(access_and_modification_times(copy_info)[1].tv_sec, modified.tv_sec);
        EXPECT_EQ(access_and_modification_times(copy_info)[1].tv_nsec, modified.tv_nsec);
        EXPECT_EQ(::listxattr(copy.c_str(), nullptr, 0), 0) << "an extended attribute stayed";
    }
}

TEST(CloneCopy, AFileSystemThatMakesNoCloneIsCopiedAndNotAskedAgain) {
    testing::TemporaryFolder folder;
    const fs::path sdk = folder.path() / "sdk";
    for (const char* name : {"a.h", "b.h", "c/d.h"}) testing::write_whole_file(sdk / name, name);
    StandInCloner cloner;
    cloner.refuse = true;
    const ScopedFileCloner installed(cloner);
    copy_folder_tree(sdk.string(), (folder.path() / "sdklibs").string());
    EXPECT_LE(cloner.clones, 2) << "asked again after a refusal (once for each of the two copies at a time at most)";
    for (const char* name : {"a.h", "b.h", "c/d.h"})
        EXPECT_EQ(testing::read_whole_file(folder.path() / "sdklibs" / name), name);
}

}  // namespace
}  // namespace sdkwire
