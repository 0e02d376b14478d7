#include "staging_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/example_engine.h"
#include "support/forwarding_disk.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::read_whole_file;
using testing::TemporaryFolder;
using testing::write_whole_file;

// An engine iOS folder with its staging folder from an earlier run, and an SDK to copy.
struct Folders {
    TemporaryFolder folder;
    fs::path sdk = folder.path() / "sdk";
    fs::path engine_ios = folder.path() / "native/engine/ios";
    fs::path staging = engine_ios / "sdklibs";

    Folders() {
        write_whole_file(sdk / "GameSDK.framework" / "GameSDK", "new binary");
        write_whole_file(sdk / "Headers" / "a.h", "new");
        write_whole_file(staging / "old.h", "old");
        write_whole_file(engine_ios / "AppDelegate.h", "// engine\n");
    }
    std::vector<std::string> scratch_folders() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(engine_ios))
            if (is_staging_scratch_name(entry.path().filename().string())) found.push_back(entry.path().string());
        return found;
    }
};

TEST(StagingCopy, PutInPlaceReplacesTheStagingFolderAndLeavesNothingBeside) {
    Folders folders;
    {
        StagingCopy copy(folders.sdk.string(), folders.staging.string(), true);
        copy.start();
        copy.wait_for_copy();
        EXPECT_EQ(read_whole_file(folders.staging / "old.h"), "old");  // untouched until put in place
        copy.put_in_place();
        copy.finish();
    }
    EXPECT_EQ(read_whole_file(folders.staging / "Headers" / "a.h"), "new");
    EXPECT_FALSE(fs::exists(folders.staging / "old.h"));
    EXPECT_EQ(folders.scratch_folders(), std::vector<std::string>{});
}

// A run that stops before the first change, for whatever reason and at whatever point of the
// copy, takes its copy away: the engine folder holds what it held.
TEST(StagingCopy, AStopBeforeThePlacementTakesTheCopyAway) {
    struct Stop {
        const char* name;
        bool wait;
    };
    for (const Stop& stop : {Stop{"while copying", false}, Stop{"once copied", true}}) {
        SCOPED_TRACE(stop.name);
        Folders folders;
        const testing::TreeSnapshot before = testing::snapshot_of(folders.folder.path());
        {
            StagingCopy copy(folders.sdk.string(), folders.staging.string(), true);
            copy.start();
            if (stop.wait) copy.wait_for_copy();
        }
        EXPECT_EQ(testing::differing_paths(before, testing::snapshot_of(folders.folder.path())),
                  std::vector<std::string>{});
    }
}

TEST(StagingCopy, AFaultOfTheCopyIsThrownWhereItIsWaitedForAndNothingStays) {
    Folders folders;
    fs::create_symlink("nowhere", folders.sdk / "Gone.h");
    const testing::TreeSnapshot before = testing::snapshot_of(folders.folder.path());
    {
        StagingCopy copy(folders.sdk.string(), folders.staging.string(), true);
        copy.start();
        try {
            copy.wait_for_copy();
            ADD_FAILURE() << "no fault";
        } catch (const Error& error) {
            EXPECT_EQ(error.file(), (folders.sdk / "Gone.h").string());
        }
    }
    EXPECT_EQ(testing::differing_paths(before, testing::snapshot_of(folders.folder.path())),
              std::vector<std::string>{});
}

// A killed run leaves its copy (or the old staging folder it had set aside); the next run that
// holds the engine folder's lock removes them. Without the lock, another run may be at work in
// one, so none is touched.
TEST(StagingCopy, LeftoversOfKilledRunsGoOnlyUnderTheLock) {
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "not locked");
        Folders folders;
        const fs::path leftover = folders.engine_ios / ".sdklibs.sdkwire-99999-copy0";
        write_whole_file(leftover / "Headers" / "half.h", "cut");
        write_whole_file(folders.engine_ios / ".sdklibs.sdkwire-note", "a file, not a folder of the run's");
        {
            StagingCopy copy(folders.sdk.string(), folders.staging.string(), locked);
            copy.put_in_place();
            copy.finish();
        }
        EXPECT_EQ(fs::exists(leftover), !locked);
        EXPECT_TRUE(fs::exists(folders.engine_ios / ".sdklibs.sdkwire-note"));
        EXPECT_EQ(read_whole_file(folders.staging / "Headers" / "a.h"), "new");
    }
}

// What cannot be removed of the old staging folder is said, and the run goes on with the new one
// in place.
TEST(StagingCopy, AnOldStagingFolderThatCannotBeRemovedIsAWarning) {
    struct RefusingDisk : testing::ForwardingDisk {
        void remove_tree(const std::string& path) override {
            throw Error::at(path + "/old.h", "cannot remove: Permission denied");
        }
    };
    Folders folders;
    RefusingDisk refusing;
    const ScopedDisk installed(refusing);
    ::testing::internal::CaptureStderr();
    {
        StagingCopy copy(folders.sdk.string(), folders.staging.string(), true);
        copy.put_in_place();
        copy.finish();
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read_whole_file(folders.staging / "Headers" / "a.h"), "new");
    ASSERT_EQ(folders.scratch_folders().size(), 1U);
    EXPECT_NE(
        said.find("sdkwire: warning: " + folders.scratch_folders()[0] + "/old.h: cannot remove: Permission denied"),
        std::string::npos)
        << said;
}

}  // namespace
}  // namespace sdkwire
