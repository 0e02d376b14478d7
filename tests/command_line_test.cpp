#include "command_line.h"

#include <gtest/gtest.h>

#include "support/example_engine.h"
#include "support/run_binary.h"
#include "support/text_pattern.h"

namespace sdkwire {
namespace {

TEST(EditionFlag, ReadsWholeNumbersOfAnySize) {
    const struct {
        const char* text;
        std::optional<bool> non_zero;
    } cases[] = {
        {"0", false},
        {"00", false},
        {"+0", false},
        {"-0", false},
        {" 0 ", false},
        {"\t0\t", false},
        {"1", true},
        {"2", true},
        {"-1", true},
        {"+7", true},
        {"12345678901234567890", true},
        {"000000000000000000000000000001", true},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"1.5", std::nullopt},
        {"yes", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"0x1", std::nullopt},
        {"1 2", std::nullopt},
        {"- 1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(read_edition_flag(c.text), c.non_zero) << '"' << c.text << '"';
}

TEST(RunPaths, DerivedByTextAlone) {
    const struct {
        const char* project;
        const char* engine_ios;
        const char* pbxproj;
    } cases[] = {
        {"/w/game/x/y/z/game.xcodeproj", "/w/game/native/engine/ios", "/w/game/x/y/z/game.xcodeproj/project.pbxproj"},
        {"/w/game/x/y/z/game.xcodeproj/", "/w/game/x/native/engine/ios",
         "/w/game/x/y/z/game.xcodeproj/project.pbxproj"},
        {"x/y/z/game.xcodeproj", "native/engine/ios", "x/y/z/game.xcodeproj/project.pbxproj"},
        {"game.xcodeproj", "native/engine/ios", "game.xcodeproj/project.pbxproj"},
        {"/a/game.xcodeproj", "/native/engine/ios", "/a/game.xcodeproj/project.pbxproj"},
        {"a/b/c/d/e.xcodeproj", "a/native/engine/ios", "a/b/c/d/e.xcodeproj/project.pbxproj"},
    };
    for (const auto& c : cases) {
        const RunPaths paths = derive_run_paths("game", c.project, "/sdk", true);
        EXPECT_EQ(paths.engine_ios_path, c.engine_ios) << c.project;
        EXPECT_EQ(paths.pbxproj_path, c.pbxproj) << c.project;
        EXPECT_EQ(paths.project_path, c.project);
    }
    EXPECT_EQ(derive_run_paths("game", "p", "s", false).target_name, "game-mobile");
    EXPECT_EQ(derive_run_paths("game-mobile", "p", "s", false).target_name, "game-mobile-mobile");
}

// Command lines that stop before anything is touched, observed through the binary.
TEST(CommandLine, BadCommandLinesStopBeforeAnythingIsTouched) {
    using sdkwire::testing::run_sdkwire;
    const std::string wrong_count = "Err: 参数有误！！\n";
    const std::string empty_argument = "Err: 配置参数有误，请检查配置！！\n";
    const struct {
        std::vector<std::string> arguments;
        std::string standard_output;
        bool usage;
    } cases[] = {
        {{}, wrong_count, true},
        {{"game", "p.xcodeproj", "sdk"}, wrong_count, true},
        // Only the exact words, alone, ask for help or the version.
        {{"--versions"}, wrong_count, true},
        {{"--help", "x"}, wrong_count, true},
        {{"--version", "x"}, wrong_count, true},
        {{"game", "p.xcodeproj"}, wrong_count, true},
        {{"", "p.xcodeproj", "sdk", "0"}, empty_argument, true},
        {{"game", "", "sdk", "1"}, empty_argument, true},
        {{"game", "p.xcodeproj", "", "0"}, empty_argument, true},
        {{"game", "p.xcodeproj", "sdk", "1.5"}, "", false},
        {{"game", "p.xcodeproj", "sdk", ""}, "", false},
        // The edition flag is read before the emptiness test.
        {{"", "", "", "yes"}, "", false},
    };
    sdkwire::testing::TemporaryFolder folder;
    for (const auto& c : cases) {
        const auto result = run_sdkwire(c.arguments, {}, folder.path());
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.standard_output, c.standard_output);
        if (c.usage) {
            EXPECT_TRUE(result.standard_error.starts_with("usage: sdkwire ")) << result.standard_error;
        } else {
            EXPECT_NE(result.standard_error.find("edition flag"), std::string::npos) << result.standard_error;
        }
        EXPECT_EQ(std::count(result.standard_error.begin(), result.standard_error.end(), '\n'), 1);
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

TEST(CommandLine, HelpAndVersionAreAnsweredOnStandardOutputWithStatusZero) {
    sdkwire::testing::TemporaryFolder folder;
    for (const std::string asking_for_help : {"--help", "-h"}) {
        const auto result = testing::run_sdkwire({asking_for_help}, {}, folder.path());
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_TRUE(result.standard_output.starts_with("usage: sdkwire <target base name> ")) << result.standard_output;
        EXPECT_EQ(result.standard_error, "");
    }
    const auto version = testing::run_sdkwire({"--version"}, {}, folder.path());
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_TRUE(testing::matches(version.standard_output, "sdkwire 1.0.0…\n")) << version.standard_output;
    EXPECT_EQ(std::count(version.standard_output.begin(), version.standard_output.end(), '\n'), 1);
    EXPECT_EQ(version.standard_error, "");
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(CommandLine, ArgumentsAfterTheFourthAreNamedInOneWarningLine) {
    const auto warning = [](std::vector<std::string_view> arguments) {
        arguments.insert(arguments.begin(), {"sdkwire", "game", "p.xcodeproj", "sdk", "0"});
        return ignored_arguments_warning(arguments, false);
    };
    EXPECT_EQ(warning({}), std::nullopt);
    EXPECT_EQ(warning({"--dry-run"}),
              "ignoring 1 argument after the fourth (sdkwire takes four and has no options; this "
              "run is a real one): '--dry-run'");
    EXPECT_EQ(ignored_arguments_warning({"sdkwire", "game", "p.xcodeproj", "sdk", "0", "--dry-run"}, true),
              "ignoring 1 argument after the fourth (sdkwire takes four and has no options; this "
              "run is a preview, as SDKWIRE_PREVIEW=1 asks): '--dry-run'");
    EXPECT_EQ(warning({"--dry-run", "", "two\nlines"}),
              "ignoring 3 arguments after the fourth (sdkwire takes four and has no options; this "
              "run is a real one): '--dry-run' '' 'two?lines'");
}

// The run with a fifth argument is a real one, as before, and the same as without it; standard
// error says so in one line.
TEST(CommandLine, AFifthArgumentIsIgnoredWithAWarningAndTheRunIsReal) {
    testing::TemporaryFolder folder;
    const testing::EngineFiles files(folder.path() / "lumen");
    testing::copy_example(files.root);
    const auto plain = testing::run_on_example(files, "1");
    ASSERT_EQ(plain.exit_status, 0) << plain.standard_error;
    const testing::TreeSnapshot after_plain = testing::snapshot_of(files.root);

    testing::copy_example(files.root);
    const auto result = testing::run_sdkwire({"lumen", files.project.string(), files.sdk.string(), "1", "--dry-run"},
                                             testing::test_credentials());
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_TRUE(result.standard_output.starts_with("执行完成，耗时：")) << result.standard_output;
    EXPECT_EQ(testing::without_scene_warning(result.standard_error),
              "sdkwire: warning: ignoring 1 argument after the fourth (sdkwire takes four and has no options; this "
              "run is a real one): '--dry-run'\n");
    EXPECT_EQ(testing::differing_paths(after_plain, testing::snapshot_of(files.root)), std::vector<std::string>{});
}

}  // namespace
}  // namespace sdkwire
