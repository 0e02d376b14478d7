#include "platform/fs/tree_removal.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/diagnostics/error.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::read_whole_file;
using testing::TemporaryFolder;
using testing::write_whole_file;

TEST(RemoveFolderTree, RemovesEverythingInsideButNothingLinksLeadTo) {
    TemporaryFolder folder;
    const fs::path outside = folder.path() / "outside";
    fs::create_directories(outside / "keep");
    write_whole_file(outside / "keep" / "file.h", "kept");
    write_whole_file(outside / "alone.a", "kept");

    const fs::path staging = folder.path() / "ios" / "sdklibs";
    fs::create_directories(staging / "A.framework" / "Headers" / "deeper");
    write_whole_file(staging / "A.framework" / "Headers" / "A.h", "x");
    write_whole_file(staging / "A.framework" / "Headers" / "deeper" / ".hidden", "x");
    fs::create_directory_symlink(outside, staging / "A.framework" / "to_outside_folder");
    fs::create_symlink(outside / "alone.a", staging / "to_outside_file");
    fs::create_symlink(folder.path() / "nowhere", staging / "dangling");
    fs::create_directory_symlink(staging, staging / "A.framework" / "back_to_top");
    fs::create_directories(staging / "empty");
    ASSERT_EQ(::chmod((staging / "A.framework" / "Headers").c_str(), 0555), 0);

    remove_folder_tree(staging.string() + "/");

    EXPECT_FALSE(fs::exists(fs::symlink_status(staging)));
    EXPECT_TRUE(fs::is_directory(folder.path() / "ios"));
    EXPECT_EQ(read_whole_file(outside / "keep" / "file.h"), "kept");
    EXPECT_EQ(read_whole_file(outside / "alone.a"), "kept");
}

TEST(RemoveFolderTree, RefusesWhatIsNotAFolderOfItsOwnName) {
    TemporaryFolder folder;
    fs::create_directories(folder.path() / "real" / "sub");
    write_whole_file(folder.path() / "real" / "sub" / "file", "kept");
    write_whole_file(folder.path() / "plain", "kept");
    fs::create_directory_symlink(folder.path() / "real", folder.path() / "link");
    const std::string cases[] = {
        (folder.path() / "link").string(),  // a link to a folder: neither it nor its target goes
        (folder.path() / "plain").string(),
        (folder.path() / "missing").string(),
        (folder.path() / "real" / "sub" / "..").string(),
        (folder.path() / "real" / "sub" / ".").string(),
        "/",
        "",
    };
    for (const std::string& path : cases) {
        try {
            remove_folder_tree(path);
            ADD_FAILURE() << '"' << path << "\": no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.file(), path);
        }
    }
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link"));
    EXPECT_EQ(read_whole_file(folder.path() / "real" / "sub" / "file"), "kept");
    EXPECT_EQ(read_whole_file(folder.path() / "plain"), "kept");
}

}  // namespace
}  // namespace sdkwire
