#include "platform/fs/folder_swap.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/diagnostics/error.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::read_whole_file;
using testing::TemporaryFolder;
using testing::write_whole_file;

// The new copy takes the staging folder's place whatever stood there; the old one is left where
// the call says (swapped into the new copy's place, or renamed aside where the system cannot swap,
// as the portable build does), whole.
TEST(PutFolderInPlace, TheNewFolderTakesThePlaceAndTheOldOneIsWhereItSays) {
    struct Case {
        const char* name;
        bool old_folder;
        bool old_folder_empty;
    };
    for (const Case& c : {Case{"nothing there", false, false}, Case{"an empty folder", true, true},
                          Case{"a folder with files", true, false}}) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const fs::path staged = folder.path() / ".new";
        const fs::path path = folder.path() / "sdklibs";
        const fs::path aside = folder.path() / ".old";
        write_whole_file(staged / "Headers" / "a.h", "new");
        if (c.old_folder) fs::create_directories(path);
        if (c.old_folder && !c.old_folder_empty) write_whole_file(path / "old.h", "old");

        const std::optional<std::string> old = put_folder_in_place(staged.string(), path.string(), aside.string());
        EXPECT_EQ(read_whole_file(path / "Headers" / "a.h"), "new");
        EXPECT_FALSE(fs::exists(path / "old.h"));
        if (c.old_folder && !c.old_folder_empty) {
            ASSERT_TRUE(old.has_value());
            EXPECT_TRUE(*old == staged.string() || *old == aside.string()) << *old;
            EXPECT_EQ(read_whole_file(fs::path(*old) / "old.h"), "old");
        } else {
            EXPECT_FALSE(old.has_value());
            EXPECT_FALSE(fs::exists(staged));
        }
    }
}

TEST(PutFolderInPlace, AFileInThePlaceStopsItAndBothStay) {
    TemporaryFolder folder;
    const fs::path staged = folder.path() / ".new";
    const fs::path path = folder.path() / "sdklibs";
    write_whole_file(staged / "a.h", "new");
    write_whole_file(path, "a file");
    try {
        put_folder_in_place(staged.string(), path.string(), (folder.path() / ".old").string());
        ADD_FAILURE() << "put in the place of a file";
    } catch (const Error& error) {
        EXPECT_EQ(error.file(), path.string());
        EXPECT_NE(error.message().find(staged.string()), std::string::npos) << error.what();
    }
    EXPECT_EQ(read_whole_file(path), "a file");
    EXPECT_EQ(read_whole_file(staged / "a.h"), "new");
}

}  // namespace
}  // namespace sdkwire
