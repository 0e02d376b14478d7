// The eight everyday mistakes of issue 13, each made on a fresh copy of the example: the run
// either completes as a correct run does, or stops with exit status 1 and one clear line and
// leaves every file and folder as it was; and a correct run after the mistake gives exactly the
// tree a correct run on a fresh copy gives. All runs happen in one work folder, so that the paths
// written into the files are the same.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <string_view>

#include "support/deep_tree.h"
#include "support/example_engine.h"
#include "support/text_pattern.h"
#include "support/unprivileged.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::EngineFiles;
using testing::Environment;
using testing::matches;
using testing::TreeSnapshot;

constexpr const char* oversea = "1";

struct Mistake {
    std::string name;
    // The run's arguments and environment, given the files of the work folder.
    std::function<std::vector<std::string>(const EngineFiles&)> arguments;
    Environment environment = testing::test_credentials();
    std::function<void(const EngineFiles&)> make = {};  // the mistake made on the tree
    std::function<void(const EngineFiles&)> mend = {};  // what the user does about it afterwards
    bool completes = false;                             // the run is a correct one after all
    bool unprivileged = false;                          // run as a user whom permission bits bind
    std::string first_line_of_standard_error = {};      // "…" stands for the work folder
};

std::vector<std::string> correct_arguments(const EngineFiles& files) {
    return {"lumen", files.project.string(), files.sdk.string(), oversea};
}

std::vector<fs::path> the_four_files(const EngineFiles& files) {
    return {files.pbxproj, files.plist, files.header, files.implementation};
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

class PredictableMistakes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        states_ = std::make_unique<States>();
        testing::copy_example(states_->work.root);
        const auto run = testing::run_sdkwire(correct_arguments(states_->work), testing::test_credentials());
        ASSERT_EQ(run.exit_status, 0) << run.standard_error;
        states_->correct = testing::snapshot_of(states_->work.root);
    }
    static void TearDownTestSuite() { states_.reset(); }

    struct States {
        testing::TemporaryFolder folder;
        EngineFiles work{folder.path() / "work/lumen"};
        TreeSnapshot correct;  // a correct run on a fresh copy
    };
    static inline std::unique_ptr<States> states_;
};

TEST_F(PredictableMistakes, EachStopsWithNothingTouchedOrCompletesAndACorrectRunAfterItGivesTheSameTree) {
    const EngineFiles& work = states_->work;
    const fs::path credentials_file = states_->folder.path() / "credentials.env";
    Environment from_file_only = {{"SDKWIRE_CREDENTIALS_FILE", credentials_file.string()}};
    const std::vector<Mistake> mistakes = {
        {"1. the project folder given with a trailing /",
         [](const EngineFiles& f) {
             return std::vector<std::string>{"lumen", f.project.string() + "/", f.sdk.string(), oversea};
         },
         testing::test_credentials(),
         {},
         {},
         false,
         false,
         "sdkwire: …/build/native/engine/ios: there is no engine iOS folder here…"},
        {"2. the four files read-only, as version control keeps them", correct_arguments, testing::test_credentials(),
         [](const EngineFiles& f) {
             for (const fs::path& file : the_four_files(f)) ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
         },
         [](const EngineFiles& f) {
             for (const fs::path& file : the_four_files(f)) ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
         },
         false, true, "sdkwire: …/build/ios/proj/lumen.xcodeproj/project.pbxproj: is read-only…"},
        {"3. a wrong SDK path",
         [](const EngineFiles& f) {
             return std::vector<std::string>{"lumen", f.project.string(), (f.root / "skd").string(), oversea};
         },
         testing::test_credentials(),
         {},
         {},
         false,
         false,
         "sdkwire: …/skd: there is no SDK folder here"},
        {"4. the target given with its -mobile suffix",
         [](const EngineFiles& f) {
             return std::vector<std::string>{"lumen-mobile", f.project.string(), f.sdk.string(), oversea};
         },
         testing::test_credentials(),
         {},
         {},
         false,
         false,
         "Target 'lumen-mobile-mobile' not found in the project."},
        {"5. the game's root folder given as the SDK",
         [](const EngineFiles& f) {
             return std::vector<std::string>{"lumen", f.project.string(), f.root.string(), oversea};
         },
         testing::test_credentials(),
         {},
         {},
         false,
         false,
         "sdkwire: …/lumen: the staging folder … lies inside the SDK folder…"},
        {"5. the engine folder given as the SDK",
         [](const EngineFiles& f) {
             return std::vector<std::string>{"lumen", f.project.string(), (f.root / "native/engine").string(), oversea};
         },
         testing::test_credentials(),
         {},
         {},
         false,
         false,
         "sdkwire: …/lumen/native/engine: the staging folder … lies inside the SDK folder…"},
        {"7. the credentials file in the common .env form",
         correct_arguments,
         from_file_only,
         [&](const EngineFiles&) {
             // Each form once: export and double quotes, single quotes, a note after a bare value,
             // export with blanks around "=", and a bare value.
             const auto& values = testing::test_credentials();
             testing::write_whole_file(credentials_file,
                                       "\xEF\xBB\xBF# the service secrets\n"
                                       "export " +
                                           values[0].first + "=\"" + values[0].second + "\"\n" + values[1].first +
                                           "='" + values[1].second + "'\n" + values[2].first + "=" + values[2].second +
                                           "  # a note\n"
                                           "export " +
                                           values[3].first + " = " + values[3].second + "\n" + values[4].first + "=" +
                                           values[4].second + "\n");
         },
         {},
         true},
        {"8. a fifth argument such as --dry-run",
         [](const EngineFiles& f) {
             auto arguments = correct_arguments(f);
             arguments.push_back("--dry-run");
             return arguments;
         },
         testing::test_credentials(),
         {},
         {},
         true,
         false,
         "sdkwire: warning: ignoring 1 argument after the fourth (sdkwire takes four and has no options; this run is a "
         "real one): '--dry-run'"},
    };

    for (const Mistake& mistake : mistakes) {
        SCOPED_TRACE(mistake.name);
        const std::optional<testing::User> user = mistake.unprivileged ? testing::unprivileged_user() : std::nullopt;
        if (mistake.unprivileged && !testing::permission_bits_testable()) {
            std::cerr << "skipped: " << mistake.name << ": running as root, and root cannot be given up here\n";
            continue;
        }
        const std::optional<std::string> binary =
            user ? testing::binary_reachable_by(*user, mistake.name) : std::nullopt;
        if (user && !binary) continue;
        const auto as_user = [&] {
            if (user) testing::become(*user);
        };
        testing::copy_example(work.root);
        testing::hand_over(work.root, user);
        if (mistake.make) mistake.make(work);
        const TreeSnapshot before = testing::snapshot_of(work.root);

        const auto result =
            testing::run_sdkwire(mistake.arguments(work), mistake.environment, {}, as_user, binary.value_or(""));
        const std::string error = first_line(testing::without_scene_warning(result.standard_error));
        EXPECT_EQ(testing::credential_shown_in(result.standard_output + result.standard_error), "");
        if (mistake.completes) {
            EXPECT_EQ(result.exit_status, 0) << result.standard_error;
            EXPECT_EQ(error, mistake.first_line_of_standard_error);
            EXPECT_EQ(testing::differing_paths(states_->correct, testing::snapshot_of(work.root)),
                      std::vector<std::string>{});
            continue;
        }
        EXPECT_EQ(result.exit_status, 1);
        // One clear line: the fixed console line, if the stop has one, and one line naming the
        // problem on standard error.
        EXPECT_TRUE(matches(first_line(result.standard_error), mistake.first_line_of_standard_error))
            << result.standard_error;
        EXPECT_LE(std::count(result.standard_error.begin(), result.standard_error.end(), '\n'), 2);
        EXPECT_EQ(testing::differing_paths(before, testing::snapshot_of(work.root)), std::vector<std::string>{});

        if (mistake.mend) mistake.mend(work);
        const auto correct = testing::run_sdkwire(correct_arguments(work), testing::test_credentials(), {}, as_user,
                                                  binary.value_or(""));
        EXPECT_EQ(correct.exit_status, 0) << correct.standard_error;
        EXPECT_EQ(testing::differing_paths(states_->correct, testing::snapshot_of(work.root)),
                  std::vector<std::string>{});
    }
}

// 6. An SDK whose paths exceed PATH_MAX: every item is copied and registered, nothing is dropped,
// also on a second run.
TEST_F(PredictableMistakes, AnSdkDeeperThanTheLongestPathIsCopiedAndRegisteredWhole) {
    const EngineFiles& work = states_->work;
    testing::copy_example(work.root);
    const std::string deep = testing::make_deep_folders(work.sdk.string(), 300, "nested_folder_");
    ASSERT_GT(deep.size(), static_cast<std::size_t>(PATH_MAX));
    testing::write_deep_file(deep + "/DeepSDK.h", "// deep\n");
    testing::write_deep_file(deep + "/libDeepSDK.a", "!<arch>\n");

    const auto first = testing::run_sdkwire(correct_arguments(work), testing::test_credentials());
    EXPECT_EQ(first.exit_status, 0) << first.standard_error;
    EXPECT_EQ(testing::without_scene_warning(first.standard_error), "");
    const std::string project = testing::read_whole_file(work.pbxproj);
    for (const char* name : {"DeepSDK.h", "libDeepSDK.a"}) {
        EXPECT_NE(project.find(std::string("/nested_folder_299/") + name + ";"), std::string::npos) << name;
    }

    // A second run removes the earlier copy and its registration and makes both anew.
    const auto count_of = [](const std::string& text, const std::string& piece) {
        std::size_t count = 0;
        for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
        return count;
    };
    const auto second = testing::run_sdkwire(correct_arguments(work), testing::test_credentials());
    EXPECT_EQ(second.exit_status, 0) << second.standard_error;
    const std::string again = testing::read_whole_file(work.pbxproj);
    for (const char* name : {"DeepSDK.h", "libDeepSDK.a"}) {
        EXPECT_EQ(count_of(again, name), count_of(project, name)) << name;
        EXPECT_GT(count_of(again, name), 0U) << name;
    }

    testing::remove_deep_tree(work.sdk.string() + "/nested_folder_000");
    testing::remove_deep_tree(work.staging.string() + "/nested_folder_000");
}

}  // namespace
}  // namespace sdkwire
