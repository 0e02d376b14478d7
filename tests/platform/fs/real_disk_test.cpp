#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "support/deep_tree.h"
#include "support/run_binary.h"
#include "support/unprivileged.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::read_whole_file;
using testing::TemporaryFolder;
using testing::write_whole_file;

TEST(RealDiskReadFile, ReadsEveryByte) {
    TemporaryFolder folder;
    std::string content(200 * 1024 + 3, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i % 251);
    write_whole_file(folder.path() / "big", content);
    write_whole_file(folder.path() / "empty", "");
    EXPECT_TRUE(real_disk().read_file((folder.path() / "big").string()) == content);
    EXPECT_EQ(real_disk().read_file((folder.path() / "empty").string()), "");
    // As a text, the same bytes, kept whatever happens to the file afterwards, with its stamp.
    FileText text = real_disk().read_text((folder.path() / "big").string());
    const auto stamp = real_disk().stamp_of((folder.path() / "big").string());
    ASSERT_TRUE(stamp && text.stamp());
    EXPECT_EQ(*text.stamp(), *stamp);
    ::truncate((folder.path() / "big").c_str(), 10);
    EXPECT_TRUE(text.view() == content);
    EXPECT_NE(real_disk().stamp_of((folder.path() / "big").string()), text.stamp());
    EXPECT_EQ(real_disk().read_text((folder.path() / "empty").string()).view(), "");
}

TEST(RealDiskReadFile, NamesThePathItCannotRead) {
    TemporaryFolder folder;
    fs::create_directories(folder.path() / "folder");
    ASSERT_EQ(::mkfifo((folder.path() / "fifo").c_str(), 0644), 0);  // would block a plain open
    fs::create_symlink(folder.path() / "gone", folder.path() / "dangling");
    const std::function<void(const std::string&)> readings[] = {
        [](const std::string& path) { real_disk().read_file(path); },
        [](const std::string& path) { real_disk().read_text(path); },
    };
    for (const char* name : {"missing", "folder", "fifo", "dangling"}) {
        const std::string path = (folder.path() / name).string();
        for (const auto& read : readings) {
            try {
                read(path);
                ADD_FAILURE() << name << ": no error";
            } catch (const Error& error) {
                EXPECT_EQ(error.file(), path);
            }
        }
    }
}

TEST(RealDiskKindOf, TellsFoldersLinksToFoldersAndTheRest) {
    TemporaryFolder folder;
    fs::create_directories(folder.path() / "folder");
    write_whole_file(folder.path() / "file", "");
    fs::create_directory_symlink(folder.path() / "folder", folder.path() / "link_to_folder");
    fs::create_symlink(folder.path() / "file", folder.path() / "link_to_file");
    fs::create_symlink(folder.path() / "gone", folder.path() / "dangling");
    const struct {
        const char* name;
        PathKind kind;
    } cases[] = {
        {"folder", PathKind::folder},  {"link_to_folder", PathKind::link_to_folder},
        {"file", PathKind::other},     {"link_to_file", PathKind::other},
        {"dangling", PathKind::other}, {"missing", PathKind::nothing},
    };
    for (const auto& c : cases) EXPECT_EQ(real_disk().kind_of((folder.path() / c.name).string()), c.kind) << c.name;
}

TEST(RealDiskListFolder, GivesTheFileSystemsOrderAndEachEntrysKind) {
    TemporaryFolder folder;
    const fs::path listed = folder.path() / "sdklibs";
    fs::create_directories(listed / "A.framework");
    fs::create_directories(listed / ".hidden");
    for (int i = 0; i < 40; ++i) write_whole_file(listed / ("file" + std::to_string(i) + ".h"), "");
    fs::create_directory_symlink(listed / "A.framework", listed / "Link.framework");
    fs::create_symlink(listed / "file1.h", listed / "link.h");
    fs::create_symlink(folder.path() / "gone", listed / "dangling");
    ASSERT_EQ(::mkfifo((listed / "fifo").c_str(), 0644), 0);

    const auto entries = real_disk().list_folder(listed.string());
    ASSERT_TRUE(entries.has_value());
    std::vector<std::string> names;
    for (const FolderEntry& entry : *entries) {
        names.push_back(entry.name);
        const PathKind expected = entry.name == "A.framework" || entry.name == ".hidden" ? PathKind::folder
                                  : entry.name == "Link.framework"                       ? PathKind::link_to_folder
                                                                                         : PathKind::other;
        EXPECT_EQ(entry.kind, expected) << entry.name;
    }
    std::vector<std::string> system_order;
    for (const auto& entry : fs::directory_iterator(listed)) system_order.push_back(entry.path().filename().string());
    EXPECT_EQ(names, system_order);
}

TEST(RealDiskListFolder, NothingWhenTheFolderCannotBeListed) {
    TemporaryFolder folder;
    write_whole_file(folder.path() / "file", "");
    fs::create_symlink(folder.path() / "gone", folder.path() / "dangling");
    for (const char* name : {"missing", "file", "dangling"}) {
        EXPECT_FALSE(real_disk().list_folder((folder.path() / name).string()).has_value()) << name;
    }
}

TEST(RealDiskListFolder, ListsAFolderDeeperThanTheLongestPathOneFolderAtATime) {
    TemporaryFolder folder;
    const std::string deep = testing::make_deep_folders(folder.path().string(), 300, "nested_folder_");
    ASSERT_GT(deep.size(), static_cast<std::size_t>(PATH_MAX));
    testing::write_deep_file(deep + "/Deep.h", "// deep\n");
    const auto entries = real_disk().list_folder(deep);
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 1U);
    EXPECT_EQ((*entries)[0].name, "Deep.h");
    EXPECT_EQ((*entries)[0].kind, PathKind::other);
    testing::remove_deep_tree(folder.path().string() + "/nested_folder_000");
}

TEST(RealDiskIdentityOf, SameForEverySpellingOfOneFolderAndNothingWhereNothingIs) {
    TemporaryFolder folder;
    fs::create_directories(folder.path() / "a/b");
    fs::create_directory_symlink("a/b", folder.path() / "link");
    const auto folder_b = real_disk().identity_of((folder.path() / "a/b").string());
    ASSERT_TRUE(folder_b.has_value());
    EXPECT_EQ(real_disk().identity_of((folder.path() / "link").string()), folder_b);
    EXPECT_EQ(real_disk().identity_of((folder.path() / "a/b/../b/").string()), folder_b);
    EXPECT_EQ(real_disk().identity_of((folder.path() / "link/..").string()),
              real_disk().identity_of((folder.path() / "a").string()));
    EXPECT_NE(real_disk().identity_of((folder.path() / "a").string()), folder_b);
    EXPECT_EQ(real_disk().identity_of((folder.path() / "missing").string()), std::nullopt);
}

// access(W_OK) as the user who runs the tool; root may write anything, so the bits are tested as
// an unprivileged user when the tests run as root.
TEST(RealDiskWriteAccess, FollowsTheAccessTestOfTheFileAndOfItsFolder) {
    if (!testing::permission_bits_testable()) GTEST_SKIP() << "running as root, and root cannot be given up here";
    const std::optional<testing::User> user = testing::unprivileged_user();
    TemporaryFolder folder;
    write_whole_file(folder.path() / "writable", "x");
    write_whole_file(folder.path() / "read-only", "x");
    write_whole_file(folder.path() / "locked/inside", "x");
    write_whole_file(folder.path() / "elsewhere/target", "x");
    fs::create_directories(folder.path() / "links");
    fs::create_symlink("../locked/inside", folder.path() / "links/to-locked");
    testing::hand_over(folder.path(), user);
    ASSERT_EQ(::chmod((folder.path() / "read-only").c_str(), 0444), 0);
    ASSERT_EQ(::chmod((folder.path() / "locked").c_str(), 0555), 0);
    const struct {
        const char* name;
        WriteAccess expected;
    } cases[] = {
        {"writable", WriteAccess::allowed},
        {"read-only", WriteAccess::file_read_only},
        {"locked/inside", WriteAccess::folder_read_only},
        // Through a link, the folder tested is the one that holds the file the link leads to.
        {"links/to-locked", WriteAccess::folder_read_only},
        {"elsewhere/target", WriteAccess::allowed},
    };
    for (const auto& c : cases) {
        const std::string path = (folder.path() / c.name).string();
        const int status =
            testing::status_in_child_as(user, [&] { return static_cast<int>(real_disk().write_access(path)); });
        EXPECT_EQ(status, static_cast<int>(c.expected)) << c.name;
    }
    // Root may write whatever the bits say; the seam says what access(2) says.
    if (::geteuid() == 0) {
        EXPECT_EQ(real_disk().write_access((folder.path() / "read-only").string()), WriteAccess::allowed);
    }
}

TEST(RealDisk, ReplacesRemovesAndCopiesThroughTheSeam) {
    TemporaryFolder folder;
    const fs::path sdk = folder.path() / "sdk";
    fs::create_directories(sdk / "Kit.framework");
    write_whole_file(sdk / "Kit.framework" / "Kit", "binary");

    const std::string staging = (folder.path() / "ios" / "sdklibs").string();
    real_disk().copy_tree(sdk.string(), staging, nullptr);
    EXPECT_EQ(read_whole_file(fs::path(staging) / "Kit.framework" / "Kit"), "binary");

    real_disk().replace_file(staging + "/Kit.framework/Kit", "patched");
    EXPECT_EQ(read_whole_file(fs::path(staging) / "Kit.framework" / "Kit"), "patched");

    real_disk().remove_tree(staging);
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_EQ(read_whole_file(sdk / "Kit.framework" / "Kit"), "binary");
}

}  // namespace
}  // namespace sdkwire
