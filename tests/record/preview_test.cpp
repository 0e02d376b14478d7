#include "record/preview.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "support/example_engine.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::EngineFiles;
using testing::Environment;
using testing::RunResult;
using testing::TemporaryFolder;
using testing::TreeSnapshot;

const Environment preview = {{"SDKWIRE_PREVIEW", "1"}};

bool is_diff_line(const std::string& line) {
    return line.starts_with("--- ") || line.starts_with("+++ ") || line.starts_with("@@ ") || line.starts_with(" ") ||
           line.starts_with("+") || line.starts_with("-") || line.starts_with("\\ ");
}

// The lines of standard output that are the tool's own, without the closing line's time.
std::vector<std::string> console_lines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (is_diff_line(line) || line.starts_with("Staging folder ")) continue;
        lines.push_back(line.starts_with("执行完成") ? "closing line" : line);
    }
    return lines;
}

// What a file of the snapshot holds once the markers the preview showed are the values again. A
// marker stands escaped as XML text, so that the property list the diffs give still parses.
std::string with_credentials(std::string text) {
    for (const auto& [name, value] : testing::test_credentials()) {
        const std::string marker = "&lt;redacted: " + name + "&gt;";
        for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
            text.replace(at, marker.size(), value);
    }
    return text;
}

TreeSnapshot without_staging(TreeSnapshot snapshot) {
    for (const std::string& entry : testing::staging_entries(snapshot)) snapshot.erase(entry);
    return snapshot;
}

class PreviewOfEdition : public ::testing::TestWithParam<std::string> {};

TEST_P(PreviewOfEdition, WritesNothingAndItsDiffsGiveTheFilesOfTheRealRun) {
    if (std::system("patch --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "patch is not installed";
    TemporaryFolder folder;
    const EngineFiles files(folder.path() / "game");
    testing::copy_example(files.root);
    const TreeSnapshot before = testing::snapshot_of(files.root);

    const RunResult shown = testing::run_on_example(files, GetParam(), preview);
    ASSERT_EQ(shown.exit_status, 0) << shown.standard_error;
    EXPECT_EQ(testing::snapshot_of(files.root), before) << "a preview writes nothing";
    EXPECT_EQ(testing::credential_shown_in(shown.standard_output + shown.standard_error), "");
    EXPECT_NE(shown.standard_output.find("--- a/build/ios/proj/lumen.xcodeproj/project.pbxproj\n"), std::string::npos);
    EXPECT_NE(shown.standard_output.find("--- a/native/engine/ios/AppDelegate.mm\n"), std::string::npos);

    // The preview's diffs, applied to a copy of the tree as it was, from the game root.
    const fs::path patched = folder.path() / "patched";
    testing::copy_tree(files.root, patched);
    testing::write_whole_file(folder.path() / "preview.out", shown.standard_output);
    const std::string patch =
        "patch -p1 -s -d '" + patched.string() + "' -i '" + (folder.path() / "preview.out").string() + "'";
    ASSERT_EQ(std::system(patch.c_str()), 0) << shown.standard_output;

    const RunResult real = testing::run_on_example(files, GetParam());
    ASSERT_EQ(real.exit_status, 0) << real.standard_error;
    EXPECT_EQ(console_lines(shown.standard_output), console_lines(real.standard_output));
    EXPECT_EQ(shown.standard_error, real.standard_error);

    const TreeSnapshot after = testing::snapshot_of(files.root);
    TreeSnapshot from_preview = without_staging(testing::snapshot_of(patched));
    for (auto& [path, content] : from_preview) content = with_credentials(content);
    EXPECT_EQ(from_preview, without_staging(after));
    EXPECT_NE(from_preview, without_staging(before));

    const std::size_t staged = testing::staging_entries(after).size() - 1;  // the folder itself not counted
    EXPECT_NE(shown.standard_output.find("Staging folder native/engine/ios/sdklibs: " + std::to_string(staged) +
                                         " entries copied, 0 entries removed, "),
              std::string::npos)
        << shown.standard_output;

    // Once the run has been made, a preview of the same run shows the earlier staging folder as
    // removed.
    const RunResult again = testing::run_on_example(files, GetParam(), preview);
    ASSERT_EQ(again.exit_status, 0) << again.standard_error;
    EXPECT_NE(again.standard_output.find(std::to_string(staged) + " entries copied, " + std::to_string(staged) +
                                         " entries removed"),
              std::string::npos)
        << again.standard_output;
}

INSTANTIATE_TEST_SUITE_P(BothEditions, PreviewOfEdition, ::testing::Values("0", "1"));

TEST(Preview, RunThatMustStopStopsAlikeAndTouchesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    TemporaryFolder folder;
    const EngineFiles files(folder.path() / "game");
    const std::string project = files.project.string();
    const std::string sdk = files.sdk.string();
    const std::vector<Case> cases = {
        {"a target the project lacks", {"nobody", project, sdk, "0"}},
        {"the Oversea edition without credentials", {"lumen", project, sdk, "1"}},
        {"an SDK folder that is missing", {"lumen", project, sdk + "-missing", "0"}},
        {"too few arguments", {"lumen", project}},
    };
    for (const Case& c : cases) {
        testing::copy_example(files.root);
        const TreeSnapshot before = testing::snapshot_of(files.root);
        const RunResult shown = testing::run_sdkwire(c.arguments, preview);
        EXPECT_EQ(testing::snapshot_of(files.root), before) << c.name;
        const RunResult real = testing::run_sdkwire(c.arguments);
        EXPECT_EQ(real.exit_status, 1) << c.name;
        EXPECT_EQ(shown.exit_status, real.exit_status) << c.name;
        EXPECT_EQ(shown.standard_output, real.standard_output) << c.name;
        EXPECT_EQ(shown.standard_error, real.standard_error) << c.name;
    }
}

TEST(Preview, PathsAreShownFromTheGameRoot) {
    struct Case {
        std::string engine_ios;
        std::string path;
        std::string root;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"/w/game/native/engine/ios", "/w/game/build/ios/proj/game.xcodeproj/project.pbxproj", "/w/game",
         "build/ios/proj/game.xcodeproj/project.pbxproj"},
        {"/w/game/native/engine/ios", "/w/game/native/engine/ios/AppDelegate.h", "/w/game",
         "native/engine/ios/AppDelegate.h"},
        {"native/engine/ios", "x/y/z/game.xcodeproj/project.pbxproj", "", "x/y/z/game.xcodeproj/project.pbxproj"},
        {"/native/engine/ios", "/a/game.xcodeproj/project.pbxproj", "/", "a/game.xcodeproj/project.pbxproj"},
        {"a//native/engine/ios", "a//b/c/d/e.xcodeproj/project.pbxproj", "a", "b/c/d/e.xcodeproj/project.pbxproj"},
        {"/w/game/native/engine/ios", "/w/gamer/Info.plist", "/w/game", "/w/gamer/Info.plist"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game_root(c.engine_ios), c.root) << c.engine_ios;
        EXPECT_EQ(path_in_game(game_root(c.engine_ios), c.path), c.shown) << c.path;
    }
}

}  // namespace
}  // namespace sdkwire
