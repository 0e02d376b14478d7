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

#include "platform/diagnostics/error.h"
#include "platform/plist/plist_reader.h"
#include "platform/text/source_text.h"
#include "platform/xcodeproj/xcode_project.h"
#include "support/example_engine.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::EngineFiles;
using testing::Environment;
using testing::TreeSnapshot;

using testing::header_entry;
using testing::implementation_entry;
using testing::project_entry;
using testing::property_list_entry;
using testing::RunStage;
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

// A first run on the bundled example, and a repeated run, which finds the earlier run's work in
// every file. All runs happen in one work folder.
class RunStates : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        states_ = std::make_unique<States>();
        const EngineFiles& work = states_->work;
        testing::copy_example(work.root);
        states_->first_run = testing::record_run_stage(work, states_->folder.path() / "first", "first run", oversea);
        states_->repeated_run =
            testing::record_run_stage(work, states_->folder.path() / "repeated", "repeated run", oversea);
    }
    static void TearDownTestSuite() { states_.reset(); }

    static std::vector<const RunStage*> stages() { return {&states_->first_run, &states_->repeated_run}; }

    static const EngineFiles& fresh_work(const RunStage& stage) {
        testing::restore_stage_start(stage, states_->work);
        return states_->work;
    }

    struct States {
        testing::TemporaryFolder folder;
        EngineFiles work{folder.path() / "work/lumen"};
        RunStage first_run;
        RunStage repeated_run;
    };
    static inline std::unique_ptr<States> states_;
};

struct WriteFault {
    const char* file;
    int occurrence;
    const char* path_in_work;
    // Files, besides the staging folder, that hold their state after the run, everything else
    // being as before. The new staging folder is in place by the time the first file is written.
    std::vector<const char*> finished;
};

const std::vector<WriteFault> write_faults = {
    {"project.pbxproj", 1, project_entry, {}},
    {"Info.plist", 1, property_list_entry, {project_entry}},
    {"AppDelegate.h", 1, header_entry, {project_entry, property_list_entry}},
    {"AppDelegate.mm", 1, implementation_entry, {project_entry, property_list_entry, header_entry}},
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
TreeSnapshot expected_after_fault(const RunStage& stage, const WriteFault& fault) {
    TreeSnapshot expected = stage.before;
    for (const char* file : fault.finished) expected[file] = stage.after.at(file);
    // The new copy, made beside the staging folder before the first change, takes its place before
    // the registration, which reads it there.
    for (const std::string& path : testing::staging_entries(stage.before)) expected.erase(path);
    for (const std::string& path : testing::staging_entries(stage.after)) expected[path] = stage.after.at(path);
    return expected;
}

TEST_F(RunStates, EachWriteFailingLeavesEveryFileWhollyBeforeOrAfter) {
    if (write_fault_library().empty()) GTEST_SKIP() << "no write-fault library: injection needs LD_PRELOAD (Linux)";
    for (const RunStage* stage : stages()) {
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
                EXPECT_EQ(
                    testing::differing_paths(expected_after_fault(*stage, fault), testing::snapshot_of(work.root)),
                    std::vector<std::string>{});
            }
        }
    }
}

// Were it written once per patch, a failure or a kill between the two writes would leave the
// lifecycle forwarding without the bridge marker, and the next run would add it a second time.
TEST_F(RunStates, TheImplementationIsReplacedOnceSoNoRunLeavesItHalfPatched) {
    if (write_fault_library().empty()) GTEST_SKIP() << "no write-fault library: injection needs LD_PRELOAD (Linux)";
    for (const RunStage* stage : stages()) {
        SCOPED_TRACE(stage->name);
        const EngineFiles& work = fresh_work(*stage);
        const auto result = testing::run_on_example(work, oversea, fault_environment("AppDelegate.mm", 2, "rename"));
        EXPECT_EQ(result.exit_status, 0) << result.standard_error;
        EXPECT_EQ(testing::differing_paths(stage->after, testing::snapshot_of(work.root)), std::vector<std::string>{});
    }
}

struct Ending {
    int status = 0;  // as waitpid gives it
    std::string standard_output;
    std::string standard_error;
};

// Starts the binary, sends it `signal` after `delay` and waits for it to end.
Ending signalled_after(const EngineFiles& files, std::chrono::microseconds delay, int signal) {
    const std::string binary = testing::sdkwire_binary();
    const testing::TemporaryFolder folder;
    const fs::path output_file = folder.path() / "stdout";
    const fs::path error_file = folder.path() / "stderr";
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        for (const auto& [name, value] : testing::test_credentials()) ::setenv(name.c_str(), value.c_str(), 1);
        std::freopen(output_file.c_str(), "w", stdout);
        std::freopen(error_file.c_str(), "w", stderr);
        ::execl(binary.c_str(), binary.c_str(), "lumen", files.project.c_str(), files.sdk.c_str(), oversea, nullptr);
        ::_exit(127);
    }
    std::this_thread::sleep_for(delay);
    ::kill(child, signal);
    Ending ending;
    while (::waitpid(child, &ending.status, 0) < 0) {}
    ending.standard_output = testing::read_whole_file(output_file);
    ending.standard_error = testing::read_whole_file(error_file);
    return ending;
}

// Starts the binary and kills it after `delay`; true when it was still running then.
bool killed_after(const EngineFiles& files, std::chrono::microseconds delay) {
    const int status = signalled_after(files, delay, SIGKILL).status;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// The folders a run makes beside the staging folder: its copy of the SDK, and the old staging
// folder on its way out.
std::vector<std::string> scratch_folders(const TreeSnapshot& tree) {
    std::vector<std::string> found;
    for (const auto& [path, content] : tree)
        if (path.find("/.sdklibs.sdkwire-") != std::string::npos) found.push_back(path);
    return found;
}

// The project file too: it is saved once, so it is never seen cleaned and not yet integrated.
void expect_before_or_after(const TreeSnapshot& now, const RunStage& stage, const std::string& file) {
    const std::string content = now.contains(file) ? now.at(file) : "(missing)";
    EXPECT_TRUE(content == stage.before.at(file) || content == stage.after.at(file))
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
        const RunStage& stage = trial % 2 == 0 ? states_->first_run : states_->repeated_run;
        SCOPED_TRACE(stage.name + ", trial " + std::to_string(trial));
        const EngineFiles& work = fresh_work(stage);
        if (killed_after(work, std::chrono::microseconds(moment(random)))) ++killed;

        const TreeSnapshot now = testing::snapshot_of(work.root);
        expect_before_or_after(now, stage, project_entry);
        expect_before_or_after(now, stage, property_list_entry);
        expect_before_or_after(now, stage, header_entry);
        expect_before_or_after(now, stage, implementation_entry);
        EXPECT_NO_THROW(XcodeProject::open(work.pbxproj.string()));
        EXPECT_NO_THROW(read_property_list(work.plist.string()));
        // Outside the staging folder nothing but the four files changed, except that a kill may
        // leave the temporary file of a replacement it cut short.
        for (const std::string& path : testing::differing_paths(stage.before, now)) {
            const bool expected = path.starts_with(testing::staging_entry) || path == project_entry ||
                                  path == property_list_entry || path == header_entry || path == implementation_entry ||
                                  path.find(".sdkwire-") != std::string::npos;
            EXPECT_TRUE(expected) << path;
        }
        // The next run completes from whatever the killed one left, its copy of the SDK included.
        const auto next = testing::run_on_example(work, oversea);
        EXPECT_EQ(next.exit_status, 0) << next.standard_error;
        EXPECT_EQ(scratch_folders(testing::snapshot_of(work.root)), std::vector<std::string>{});
    }
    EXPECT_GT(killed, 0) << "no trial stopped a run while it was going";
}

// A run killed outright may leave the temporary file of a replacement it cut short; the next
// complete run removes it with the copy folders, so nothing of sdkwire's stays in the tree.
TEST_F(RunStates, NothingOfAKilledRunStaysAfterTheNextCompleteRun) {
    constexpr int moments = 16;
    constexpr long first_microseconds = 80'000;
    for (int trial = 0; trial < moments; ++trial) {
        const long delay = first_microseconds * trial / moments;
        SCOPED_TRACE("killed after " + std::to_string(delay) + " us");
        const EngineFiles& work = fresh_work(states_->first_run);
        killed_after(work, std::chrono::microseconds(delay));
        const auto next = testing::run_on_example(work, oversea);
        ASSERT_EQ(next.exit_status, 0) << next.standard_error;
        for (const auto& [path, content] : testing::snapshot_of(work.root))
            EXPECT_EQ(path.find(".sdkwire-"), std::string::npos) << path;
    }
}

// SIGINT, SIGTERM or SIGHUP at any moment of a run: before the first change the run takes its copy
// of the SDK away and ends by the signal with the tree as it was; after it, the run finishes what it
// began and then ends by the signal. Either way no folder of the run's is left behind.
TEST(StopSignals, LeaveTheTreeAsBeforeOrAsAfterAndNoCopyBehind) {
    using clock = std::chrono::steady_clock;
    const testing::TemporaryFolder folder;
    const EngineFiles work(folder.path() / "lumen");
    testing::copy_example(work.root);
    // Files enough for the copy to take a while, in a bundle, which the target gets as one item.
    for (int index = 0; index < 3000; ++index) {
        testing::write_whole_file(work.sdk / "Bulk.bundle" / ("part" + std::to_string(index)), "x");
    }
    const fs::path saved = folder.path() / "saved";
    testing::copy_tree(work.root, saved);
    const TreeSnapshot before = testing::snapshot_of(work.root);
    const auto timed_start = clock::now();
    ASSERT_EQ(testing::run_on_example(work, oversea).exit_status, 0);
    const auto run_time = std::chrono::duration_cast<std::chrono::microseconds>(clock::now() - timed_start);
    const TreeSnapshot after = testing::snapshot_of(work.root);

    std::mt19937 random(20261218);
    std::uniform_int_distribution<long> moment(0, run_time.count());
    const int signals[] = {SIGINT, SIGTERM, SIGHUP};
    int stopped_before_the_first_change = 0;
    const auto budget_end = clock::now() + std::chrono::seconds(60);
    for (int trial = 0; trial < 30 && clock::now() < budget_end; ++trial) {
        const int signal = signals[trial % 3];
        SCOPED_TRACE("trial " + std::to_string(trial) + ", signal " + std::to_string(signal));
        testing::copy_tree(saved, work.root);
        const Ending ending = signalled_after(work, std::chrono::microseconds(moment(random)), signal);
        const TreeSnapshot now = testing::snapshot_of(work.root);
        EXPECT_EQ(scratch_folders(now), std::vector<std::string>{});
        const bool as_before = testing::differing_paths(before, now).empty();
        const bool as_after = testing::differing_paths(after, now).empty();
        EXPECT_TRUE(as_before || as_after) << ending.standard_error;
        if (WIFEXITED(ending.status)) {  // the signal came once the run had ended
            EXPECT_EQ(WEXITSTATUS(ending.status), 0) << ending.standard_error;
            EXPECT_TRUE(as_after);
            continue;
        }
        ASSERT_TRUE(WIFSIGNALED(ending.status));
        EXPECT_EQ(WTERMSIG(ending.status), signal);
        if (ending.standard_error.find("before the first change; nothing was changed") != std::string::npos) {
            EXPECT_TRUE(as_before);
            EXPECT_EQ(ending.standard_output, "") << "a stop signal is not the SDK's fault";
            ++stopped_before_the_first_change;
        }
    }
    EXPECT_GT(stopped_before_the_first_change, 0) << "no trial stopped a run while it copied";
}

}  // namespace
}  // namespace sdkwire
