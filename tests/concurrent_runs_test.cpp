// Runs that share a machine: two runs started together on one engine tree (through one project,
// or through two build folders of the game) leave what two runs in a row leave, and a run that
// finds the project held past its wait stops before touching anything.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include <string>
#include <vector>

#include "engine_tree.h"
#include "platform/fs/unique_fd.h"
#include "support/example_engine.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;

// A second build folder of the same game: its project derives the same engine iOS folder.
fs::path second_build_folder_project(const testing::EngineFiles& files) {
    const fs::path second = files.root / "build/ios/proj2";
    testing::copy_tree(files.root / "build/ios/proj", second);
    return second / "lumen.xcodeproj";
}

testing::RunResult run_on(const testing::EngineFiles& files, const fs::path& project) {
    return testing::run_sdkwire({"lumen", project.string(), files.sdk.string(), "1"}, testing::test_credentials());
}

TEST(ConcurrentRuns, TwoRunsStartedTogetherLeaveWhatTwoRunsInARowLeave) {
    testing::TemporaryFolder folder;
    const testing::EngineFiles files(folder.path() / "lumen");
    for (const bool two_build_folders : {false, true}) {
        SCOPED_TRACE(two_build_folders ? "two build folders of one game" : "one project");
        testing::copy_example(files.root);
        fs::path other = files.project;
        if (two_build_folders) other = second_build_folder_project(files);
        ASSERT_EQ(run_on(files, files.project).exit_status, 0);
        ASSERT_EQ(run_on(files, other).exit_status, 0);
        const testing::TreeSnapshot in_a_row = testing::snapshot_of(files.root);

        for (int trial = 0; trial < 3; ++trial) {
            testing::copy_example(files.root);
            if (two_build_folders) second_build_folder_project(files);
            auto first = std::async(std::launch::async, [&] { return run_on(files, files.project); });
            auto second = std::async(std::launch::async, [&] { return run_on(files, other); });
            const testing::RunResult a = first.get();
            const testing::RunResult b = second.get();
            EXPECT_EQ(a.exit_status, 0) << a.standard_error;
            EXPECT_EQ(b.exit_status, 0) << b.standard_error;
            EXPECT_EQ(testing::differing_paths(in_a_row, testing::snapshot_of(files.root)), std::vector<std::string>{});
        }
    }
}

TEST(ConcurrentRuns, ARunThatFindsTheProjectHeldPastItsWaitStopsAndChangesNothing) {
    testing::TemporaryFolder folder;
    const testing::EngineFiles files(folder.path() / "lumen");
    testing::copy_example(files.root);
    const fs::path other = second_build_folder_project(files);
    for (const fs::path& held : {files.engine_ios, files.project}) {
        SCOPED_TRACE(held.string());
        const UniqueFd lock(::open(held.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_TRUE(lock);
        ASSERT_EQ(::flock(lock.get(), LOCK_EX), 0);
        const testing::TreeSnapshot before = testing::snapshot_of(files.root);
        for (const std::string preview : {"0", "1"}) {
            const auto result =
                testing::run_on_example(files, "0", {{"SDKWIRE_LOCK_WAIT", "1"}, {"SDKWIRE_PREVIEW", preview}});
            EXPECT_EQ(result.exit_status, 1);
            const std::string waiting = "sdkwire: " + held.string() +
                                        ": another sdkwire run is working on this project; waiting up to 1 second "
                                        "for it to finish\n";
            EXPECT_EQ(result.standard_error,
                      waiting + "sdkwire: " + held.string() + ": another sdkwire run is working on this project\n");
        }
        // A build folder of the same game waits on the engine folder.
        if (held == files.engine_ios) {
            const auto result = testing::run_sdkwire({"lumen", other.string(), files.sdk.string(), "0"},
                                                     {{"SDKWIRE_LOCK_WAIT", "0"}});
            EXPECT_EQ(result.exit_status, 1);
            EXPECT_NE(result.standard_error.find("another sdkwire run is working on this project"), std::string::npos);
        }
        EXPECT_EQ(testing::differing_paths(before, testing::snapshot_of(files.root)), std::vector<std::string>{});
    }
}

// An editor or a generator writes the project file in place: it cuts the file short, then writes.
// Whenever that happens during a run, the run ends with a line of its own (or completes), never
// by a signal, and the file holds what the other program left.
TEST(ConcurrentRuns, AProjectFileCutShortWhileARunWorksIsAnErrorAndTheOtherProgramsVersionStays) {
    testing::TemporaryFolder folder;
    const fs::path root = folder.path() / "game";
    bench::EngineProjectShape shape;  // the benchmarks' 10 MB engine project
    bench::write_engine_tree(root, shape);
    fs::create_directories(root / "sdk");
    const fs::path project = bench::project_folder_of(root, shape.name);
    const fs::path pbxproj = project / "project.pbxproj";
    const std::string original = testing::read_whole_file(pbxproj);
    const std::vector<std::string> arguments = {shape.name, project.string(), (root / "sdk").string(), "0"};
    ASSERT_EQ(testing::run_sdkwire(arguments).exit_status, 0);
    const std::string integrated = testing::read_whole_file(pbxproj);

    const std::size_t offsets[] = {0, 4096, original.size() / 2};
    const int moments_ms[] = {0, 20, 60, 120, 200, 320};
    for (const std::size_t offset : offsets) {
        for (const int moment : moments_ms) {
            SCOPED_TRACE("cut to " + std::to_string(offset) + " bytes after " + std::to_string(moment) + " ms");
            testing::write_whole_file(pbxproj, original);
            auto run = std::async(std::launch::async, [&] { return testing::run_sdkwire(arguments); });
            std::this_thread::sleep_for(std::chrono::milliseconds(moment));
            fs::resize_file(pbxproj, offset);
            const testing::RunResult result = run.get();
            ASSERT_TRUE(result.exit_status == 0 || result.exit_status == 1)
                << "ended by a signal or otherwise: " << result.exit_status << "\n" << result.standard_error;
            if (result.exit_status == 1) {
                EXPECT_NE(result.standard_error.find("sdkwire: "), std::string::npos) << result.standard_error;
            }
            // What the other program left: the file cut short, as it stood then: as read, or as
            // the run completed it.
            const std::string left = testing::read_whole_file(pbxproj);
            EXPECT_EQ(left.size(), offset);
            EXPECT_TRUE(left == original.substr(0, offset) || left == integrated.substr(0, offset))
                << result.standard_error;
        }
    }
}

TEST(ConcurrentRuns, TheWaitIsReadAsWholeSecondsOrStopsTheRun) {
    testing::TemporaryFolder folder;
    const testing::EngineFiles files(folder.path() / "lumen");
    testing::copy_example(files.root);
    const testing::TreeSnapshot before = testing::snapshot_of(files.root);
    for (const char* wait : {"ten", "-1", "1.5", "100000"}) {
        const auto result = testing::run_on_example(files, "0", {{"SDKWIRE_LOCK_WAIT", wait}});
        EXPECT_EQ(result.exit_status, 1) << wait;
        EXPECT_TRUE(result.standard_error.starts_with("sdkwire: SDKWIRE_LOCK_WAIT: is \"")) << result.standard_error;
    }
    EXPECT_EQ(testing::differing_paths(before, testing::snapshot_of(files.root)), std::vector<std::string>{});
}

}  // namespace
}  // namespace sdkwire
