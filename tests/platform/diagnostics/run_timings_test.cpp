#include "platform/diagnostics/run_timings.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>

#include "support/run_binary.h"
#include "support/scoped_environment.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::ScopedEnvironment;

std::string timings_of(const std::function<void()>& phases) {
    std::ostringstream out;
    write_timings(out);  // forgets whatever an earlier test left
    out.str("");
    phases();
    write_timings(out);
    return out.str();
}

TEST(RunTimings, ReportsEachPhaseOnceInTheOrderTheyFirstBegan) {
    const ScopedEnvironment environment(ScopedEnvironment::Settings{{"SDKWIRE_TIMINGS", "1"}});
    const std::string report = timings_of([] {
        {
            const PhaseTimer timer("open");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(timed("copy", [] { return 7; }), 7);
        {
            const PhaseTimer timer("open");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const std::regex expected(
        "sdkwire: timing: open ([0-9]+\\.[0-9]{3}) s\nsdkwire: timing: copy [0-9]+\\.[0-9]{3} s\n");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(report, match, expected)) << report;
    EXPECT_GE(std::stod(match[1].str()), 0.040) << "both openings add up";
}

TEST(RunTimings, SilentUnlessTheVariableIsOne) {
    const std::optional<std::string> values[] = {std::nullopt, "0", "yes", ""};
    for (const std::optional<std::string>& value : values) {
        const ScopedEnvironment environment(ScopedEnvironment::Settings{{"SDKWIRE_TIMINGS", value}});
        EXPECT_FALSE(timings_wanted());
        EXPECT_EQ(timings_of([] { const PhaseTimer timer("copy"); }), "") << value.value_or("(unset)");
    }
}

TEST(RunTimings, WholeRunReportsItsPhasesOnStandardErrorOnlyWhenAsked) {
    testing::TemporaryFolder folder;
    const fs::path root = folder.path() / "lumen";
    fs::copy(testing::source_root() / "examples/lumen", root, fs::copy_options::recursive);
    const std::vector<std::string> arguments = {"lumen", (root / "build/ios/proj/lumen.xcodeproj").string(),
                                                (root / "sdk").string(), "0"};

    const auto quiet = testing::run_sdkwire(arguments);
    ASSERT_EQ(quiet.exit_status, 0) << quiet.standard_error;
    EXPECT_EQ(quiet.standard_error.find("timing"), std::string::npos) << quiet.standard_error;

    const auto timed_run = testing::run_sdkwire(arguments, {{"SDKWIRE_TIMINGS", "1"}});
    ASSERT_EQ(timed_run.exit_status, 0) << timed_run.standard_error;
    EXPECT_EQ(timed_run.standard_output.find("timing"), std::string::npos);
    std::string phases;
    const std::regex line("sdkwire: timing: ([a-z ]+) [0-9]+\\.[0-9]{3} s\n");
    for (std::sregex_iterator it(timed_run.standard_error.begin(), timed_run.standard_error.end(), line), end;
         it != end; ++it)
        phases += (*it)[1].str() + ",";
    EXPECT_EQ(
        phases,
        "open,check,copy,patches,cleaning,placement,registration,configuration,save,property list,sources,removal,")
        << timed_run.standard_error;
}

}  // namespace
}  // namespace sdkwire
