// Each write of a run made to fail in turn, through a library preloaded into the binary, and runs
// killed at random moments: the files a run writes must each be wholly as before or wholly as
// after, never empty, cut or left beside a temporary file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <thread>

#include "platform/error.h"
#include "platform/plist_reader.h"
#include "platform/source_text.h"
#include "platform/xcode_project.h"
#include "support/example_engine.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::EngineFiles;
using testing::Environment;
using testing::TreeSnapshot;

constexpr const char* project_file = "build/ios/proj/lumen.xcodeproj/project.pbxproj";
constexpr const char* property_list = "build/ios/proj/CMakeFiles/lumen-mobile.dir/Info.plist";
constexpr const char* header = "native/engine/ios/AppDelegate.h";
constexpr const char* implementation = "native/engine/ios/AppDelegate.mm";
constexpr const char* oversea = "1";

// The preloaded library that makes writes fail: SDKWIRE_WRITE_FAULT_LIBRARY when set, else the
// one the build puts below the folder the tests run in; empty where there is none (not Linux).
std::string write_fault_library() {
    if (const char* library = std::getenv("SDKWIRE_WRITE_FAULT_LIBRARY")) return library;
    const fs::path built = fs::absolute("tests/fault_injection/libsdkwire_write_fault.so");
    return fs::exists(built) ? built.string() : "";
}

Environment fault_environment(const std::string& file, int occurrence, const std::string& step) {
    const char* sanitizer_options = std::getenv("ASAN_OPTIONS");
    // The sanitizer runtime wants to be loaded first; the preloaded library comes before it.
    std::string asan_options = sanitizer_options ? std::string(sanitizer_options) + ":" : "";
    asan_options += "verify_asan_link_order=0";
    return {{"LD_PRELOAD", write_fault_library()},
            {"SDKWIRE_FAULT_FILE", file},
            {"SDKWIRE_FAULT_OCCURRENCE", std::to_string(occurrence)},
            {"SDKWIRE_FAULT_STEP", step},
            {"ASAN_OPTIONS", asan_options}};
}

std::vector<std::string> staging_paths(const TreeSnapshot& snapshot) {
    std::vector<std::string> paths;
    for (const auto& [path, content] : snapshot)
        if (path.starts_with("native/engine/ios/sdklibs")) paths.push_back(path);
    return paths;
}

// What each stage of a run makes of the example, for a first run on the bundled example and for a
// repeated run, after which cleaning and the patches find their own earlier work. Every run
// happens in the same folder, so that the paths written into the files are the same.
struct Stage {
    std::string name;
    fs::path saved_root;      // the tree before the run, kept to start every trial from
    TreeSnapshot before;
    TreeSnapshot after;       // after a complete run
    std::string cleaned;      // the project file after the cleaning save, as a snapshot gives it
};

class RunStates : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        states_ = std::make_unique<States>();
        testing::copy_example(states_->work.root);
        take_stage(states_->first_run, "first run");
        take_stage(states_->repeated_run, "repeated run");
    }
    static void TearDownTestSuite() { states_.reset(); }

    static std::vector<const Stage*> stages() { return {&states_->first_run, &states_->repeated_run}; }

    // The work folder as it was before the stage's run.
    static const EngineFiles& fresh_work(const Stage& stage) {
        testing::copy_tree(stage.saved_root, states_->work.root);
        return states_->work;
    }

    struct States {
        testing::TemporaryFolder folder;
        EngineFiles work{folder.path() / "work/lumen"};
        Stage first_run;
        Stage repeated_run;
    };
    static inline std::unique_ptr<States> states_;

private:
    // Takes the work folder as it stands for the stage's starting point and runs once on it.
    static void take_stage(Stage& stage, const std::string& name) {
        stage.name = name;
        stage.saved_root = states_->folder.path() / name;
        testing::copy_tree(states_->work.root, stage.saved_root);
        stage.before = testing::snapshot_of(states_->work.root);
        // Snapshots give a file as its mode, then its bytes; the cleaned file keeps the mode.
        const std::string& project = stage.before.at(project_file);
        stage.cleaned = project.substr(0, project.find(": ") + 2) + testing::cleaned_project_text(states_->work.pbxproj);
        const auto run = testing::run_on_example(states_->work, oversea);
        ASSERT_EQ(run.exit_status, 0) << run.standard_error;
        stage.after = testing::snapshot_of(states_->work.root);
    }
};

struct WriteFault {
    const char* file;
    int occurrence;
    const char* path_in_work;
    // Files, besides the staging folder, that hold their state after the run, everything else
    // being as before; the project file is cleaned where `project_cleaned` says so.
    std::vector<const char*> finished;
    bool project_cleaned = false;
    bool staging_removed = false;
};

const std::vector<WriteFault> write_faults = {
    {"project.pbxproj", 1, project_file, {}, false, true},
    {"project.pbxproj", 2, project_file, {}, true},
    {"Info.plist", 1, property_list, {project_file}},
    {"AppDelegate.h", 1, header, {project_file, property_list}},
    {"AppDelegate.mm", 1, implementation, {project_file, property_list, header}},
};

struct FailedStep {
    const char* step;
    const char* error_text;
};

const FailedStep failed_steps[] = {
    {"create", std::strerror(ENOSPC)},
    {"write", std::strerror(ENOSPC)},
    {"fsync", std::strerror(EIO)},
    {"rename", std::strerror(EIO)},
};

// The tree a run stopped by the fault leaves: the stage's starting point, with the files written
// before the fault as after a complete run.
TreeSnapshot expected_after_fault(const Stage& stage, const WriteFault& fault) {
    TreeSnapshot expected = stage.before;
    for (const char* file : fault.finished) expected[file] = stage.after.at(file);
    if (fault.project_cleaned) expected[project_file] = stage.cleaned;
    // The staging folder of the earlier run goes before the cleaning save, the new copy is made after it.
    for (const std::string& path : staging_paths(stage.before)) expected.erase(path);
    if (!fault.staging_removed)
        for (const std::string& path : staging_paths(stage.after)) expected[path] = stage.after.at(path);
    return expected;
}

TEST_F(RunStates, EachWriteFailingLeavesEveryFileWhollyBeforeOrAfter) {
    if (write_fault_library().empty()) GTEST_SKIP() << "no write-fault library: injection needs LD_PRELOAD (Linux)";
    for (const Stage* stage : stages()) {
        for (const WriteFault& fault : write_faults) {
            for (const FailedStep& failed : failed_steps) {
                SCOPED_TRACE(stage->name + ", " + fault.file + " #" + std::to_string(fault.occurrence) + ", " +
                             failed.step);
                const EngineFiles& work = fresh_work(*stage);
                const auto result = testing::run_on_example(
                    work, oversea, fault_environment(fault.file, fault.occurrence, failed.step));

                EXPECT_EQ(result.exit_status, 1);
                EXPECT_EQ(result.standard_output, "");
                const std::string named = "sdkwire: " + (work.root / fault.path_in_work).string() + ": ";
                EXPECT_TRUE(result.standard_error.starts_with(named)) << result.standard_error;
                EXPECT_NE(result.standard_error.find(failed.error_text), std::string::npos) << result.standard_error;
                EXPECT_EQ(std::count(result.standard_error.begin(), result.standard_error.end(), '\n'), 1);
                EXPECT_EQ(testing::credential_shown_in(result.standard_error + result.standard_output), "");
                EXPECT_EQ(testing::differing_paths(expected_after_fault(*stage, fault), testing::snapshot_of(work.root)),
                          std::vector<std::string>{});
            }
        }
    }
}

// Were it written once per patch, a failure or a kill between the two writes would leave the
// lifecycle forwarding without the bridge marker, and the next run would add it a second time.
TEST_F(RunStates, TheImplementationIsReplacedOnceSoNoRunLeavesItHalfPatched) {
    if (write_fault_library().empty()) GTEST_SKIP() << "no write-fault library: injection needs LD_PRELOAD (Linux)";
    for (const Stage* stage : stages()) {
        SCOPED_TRACE(stage->name);
        const EngineFiles& work = fresh_work(*stage);
        const auto result = testing::run_on_example(work, oversea, fault_environment("AppDelegate.mm", 2, "rename"));
        EXPECT_EQ(result.exit_status, 0) << result.standard_error;
        EXPECT_EQ(testing::differing_paths(stage->after, testing::snapshot_of(work.root)), std::vector<std::string>{});
    }
}

// Starts the binary and kills it after `delay`; true when it was still running then.
bool killed_after(const EngineFiles& files, std::chrono::microseconds delay) {
    const std::string binary = testing::sdkwire_binary();
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        for (const auto& [name, value] : testing::test_credentials()) ::setenv(name.c_str(), value.c_str(), 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl(binary.c_str(), binary.c_str(), "lumen", files.project.c_str(), files.sdk.c_str(), oversea, nullptr);
        ::_exit(127);
    }
    std::this_thread::sleep_for(delay);
    const bool running = ::kill(child, SIGKILL) == 0;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    return running && WIFSIGNALED(status);
}

// The project file may also be as the cleaning save left it, which is where the run stands
// between its two saves.
void expect_before_or_after(const TreeSnapshot& now, const Stage& stage, const std::string& file) {
    const std::string content = now.contains(file) ? now.at(file) : "(missing)";
    const bool cleaned = file == project_file && content == stage.cleaned;
    EXPECT_TRUE(content == stage.before.at(file) || content == stage.after.at(file) || cleaned)
        << file << " is neither as before nor as after";
}

TEST_F(RunStates, KilledAtRandomMomentsLeavesEveryFileParseableAndBeforeOrAfter) {
    using clock = std::chrono::steady_clock;
    const EngineFiles& timed = fresh_work(states_->first_run);
    const auto timed_start = clock::now();
    ASSERT_EQ(testing::run_on_example(timed, oversea).exit_status, 0);
    const auto run_time = std::chrono::duration_cast<std::chrono::microseconds>(clock::now() - timed_start);

    std::mt19937 random(20240611);
    std::uniform_int_distribution<long> moment(0, run_time.count() * 11 / 10);
    int killed = 0;
    const auto budget_end = clock::now() + std::chrono::seconds(60);
    for (int trial = 0; trial < 40 && clock::now() < budget_end; ++trial) {
        const Stage& stage = trial % 2 == 0 ? states_->first_run : states_->repeated_run;
        SCOPED_TRACE(stage.name + ", trial " + std::to_string(trial));
        const EngineFiles& work = fresh_work(stage);
        if (killed_after(work, std::chrono::microseconds(moment(random)))) ++killed;

        const TreeSnapshot now = testing::snapshot_of(work.root);
        expect_before_or_after(now, stage, project_file);
        expect_before_or_after(now, stage, property_list);
        expect_before_or_after(now, stage, header);
        expect_before_or_after(now, stage, implementation);
        EXPECT_NO_THROW(XcodeProject::open(work.pbxproj.string()));
        EXPECT_NO_THROW(read_property_list(work.plist.string()));
        // Outside the staging folder nothing but the four files changed, except that a kill may
        // leave the temporary file of a replacement it cut short.
        for (const std::string& path : testing::differing_paths(stage.before, now)) {
            const bool expected = path.starts_with("native/engine/ios/sdklibs") || path == project_file ||
                                  path == property_list || path == header || path == implementation ||
                                  path.find(".sdkwire-") != std::string::npos;
            EXPECT_TRUE(expected) << path;
        }
        // The next run completes from whatever the killed one left.
        const auto next = testing::run_on_example(work, oversea);
        EXPECT_EQ(next.exit_status, 0) << next.standard_error;
    }
    EXPECT_GT(killed, 0) << "no trial stopped a run while it was going";
}

}  // namespace
}  // namespace sdkwire
