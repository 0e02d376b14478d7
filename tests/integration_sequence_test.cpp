#include "integration_sequence.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/run_binary.h"
#include "support/text_checks.h"

namespace sdkwire {
namespace {

using testing::count_of;

namespace fs = std::filesystem;
using testing::read_whole_file;
using testing::run_sdkwire;
using testing::TemporaryFolder;

const std::vector<std::pair<std::string, std::string>> fake_credentials = {
    {"SDKWIRE_TWITTER_CONSUMER_SECRET", "TwitterSecretForTests"}, {"SDKWIRE_TWITTER_CONSUMER_KEY", "TwitterKey"},
    {"SDKWIRE_NAVER_CLIENT_SECRET", "NaverSecret"},              {"SDKWIRE_FACEBOOK_CLIENT_TOKEN", "fbtoken"},
    {"SDKWIRE_APPSFLYER_APP_KEY", "AppsFlyerKey"},
};

// A copy of the bundled example engine project in a temporary folder.
struct ExampleProject {
    TemporaryFolder folder;
    fs::path root = folder.path() / "lumen";
    fs::path project = root / "build/ios/proj/lumen.xcodeproj";
    fs::path pbxproj = project / "project.pbxproj";
    fs::path engine_ios = root / "native/engine/ios";
    fs::path staging = engine_ios / "sdklibs";
    fs::path sdk = root / "sdk";

    ExampleProject() { fs::copy(testing::source_root() / "examples/lumen", root, fs::copy_options::recursive); }

    testing::RunResult run(const std::string& edition = "0", const std::string& target = "lumen") const {
        return run_sdkwire({target, project.string(), sdk.string(), edition}, fake_credentials);
    }
};

std::vector<std::string> tree_of(const fs::path& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        entries.push_back(fs::relative(entry.path(), folder).string() + (entry.is_directory() ? "/" : ""));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST(StagingPaths, DerivedFromTheRunPaths) {
    EXPECT_EQ(staging_path_of("/w/game/native/engine/ios"), "/w/game/native/engine/ios/sdklibs");
    EXPECT_EQ(app_property_list_path("/w/game/x/y/z/game.xcodeproj", "game-mobile"),
              "/w/game/x/y/z/CMakeFiles/game-mobile.dir/Info.plist");
    EXPECT_EQ(app_property_list_path("/w/game/x/y/z/game.xcodeproj/", "game-mobile"),
              "/w/game/x/y/z/game.xcodeproj/CMakeFiles/game-mobile.dir/Info.plist");
}

TEST(IntegrationSequence, RepeatedRunsKeepOneSdkGroupAndAFreshCopy) {
    for (const std::string edition : {"0", "1"}) {
        ExampleProject example;
        const auto first = example.run(edition);
        ASSERT_EQ(first.exit_status, 0) << first.standard_error;
        EXPECT_TRUE(first.standard_output.ends_with("秒\n"));
        EXPECT_EQ(tree_of(example.staging), tree_of(example.sdk));

        // Something deleted from the SDK folder since the earlier run is gone from the staging folder.
        fs::remove(example.sdk / "libGameSDKCore.a");
        const auto second = example.run(edition);
        ASSERT_EQ(second.exit_status, 0) << second.standard_error;
        EXPECT_EQ(tree_of(example.staging), tree_of(example.sdk));
        const std::string project = read_whole_file(example.pbxproj);
        EXPECT_EQ(count_of(project, "/* sdklibs */ = {"), 1U) << "edition " << edition;
        EXPECT_EQ(count_of(project, "libGameSDKCore.a"), 0U);
    }
}

TEST(IntegrationSequence, ChinaEditionPrintsItsLinesInOrder) {
    ExampleProject example;
    const auto result = example.run("0");
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    const std::string expected_head =
        "config_ref === 1A0000000000000000000803\n"
        "config_ref === 1A0000000000000000000804\n"
        "hfile_path = " + (example.engine_ios / "AppDelegate.h").string() + "\n"
        "mfile_path = " + (example.engine_ios / "AppDelegate.mm").string() + "\n"
        "执行完成，耗时：";
    EXPECT_TRUE(result.standard_output.starts_with(expected_head)) << result.standard_output;
    EXPECT_EQ(count_of(result.standard_output, "\n"), 5U);
}

TEST(IntegrationSequence, OverseaEditionPrintsOnlyTheClosingLine) {
    ExampleProject example;
    const auto result = example.run("-1");
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_TRUE(result.standard_output.starts_with("执行完成，耗时：")) << result.standard_output;
    EXPECT_EQ(count_of(result.standard_output, "\n"), 1U);
}

TEST(IntegrationSequence, NonFolderAtTheStagingPathStaysAndStopsAfterTheCleaningSave) {
    ExampleProject example;
    ASSERT_EQ(example.run().exit_status, 0);
    fs::remove_all(example.staging);
    testing::write_whole_file(example.staging, "not a folder");
    const auto result = example.run();
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_output, "需要替换的SDK不存在！\n");
    EXPECT_EQ(read_whole_file(example.staging), "not a folder");
    const std::string cleaned = read_whole_file(example.pbxproj);
    EXPECT_EQ(count_of(cleaned, "/* sdklibs */ = {"), 0U);
    EXPECT_EQ(count_of(cleaned, "\"$(PROJECT_DIR)/sdklibs\""), 0U);
}

TEST(IntegrationSequence, MissingSdkFolderRemovesTheEarlierCopyAndTheGroup) {
    for (const bool sdk_is_a_file : {false, true}) {
        ExampleProject example;
        ASSERT_EQ(example.run().exit_status, 0);
        fs::remove_all(example.sdk);
        if (sdk_is_a_file) testing::write_whole_file(example.sdk, "a file");
        const auto result = example.run();
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.standard_output, "需要替换的SDK不存在！\n");
        EXPECT_FALSE(fs::exists(example.staging));
        EXPECT_EQ(count_of(read_whole_file(example.pbxproj), "/* sdklibs */ = {"), 0U);
    }
}

TEST(IntegrationSequence, UnknownTargetStopsWithTheStagingCopyInPlace) {
    ExampleProject example;
    const std::string before = read_whole_file(example.pbxproj);
    const auto result = example.run("0", "nosuch");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_error, "Target 'nosuch-mobile' not found in the project.\n");
    EXPECT_EQ(result.standard_output, "");
    EXPECT_EQ(tree_of(example.staging), tree_of(example.sdk));
    EXPECT_EQ(read_whole_file(example.pbxproj), before);
}

TEST(IntegrationSequence, MissingEngineFolderIsCreatedByTheCopy) {
    ExampleProject example;
    fs::remove_all(example.root / "native");
    const auto result = example.run();
    EXPECT_EQ(result.exit_status, 1);  // no AppDelegate sources to patch
    EXPECT_EQ(tree_of(example.staging), tree_of(example.sdk));
    EXPECT_NE(result.standard_error.find("AppDelegate.h"), std::string::npos) << result.standard_error;
}

TEST(IntegrationSequence, LinkedFolderInTheSdkIsStagedAsARealFolder) {
    ExampleProject example;
    TemporaryFolder outside;
    testing::write_whole_file(outside.path() / "Linked.bundle/asset.txt", "asset");
    fs::create_directory_symlink(outside.path() / "Linked.bundle", example.sdk / "Linked.bundle");
    ASSERT_EQ(example.run().exit_status, 0);
    EXPECT_FALSE(fs::is_symlink(example.staging / "Linked.bundle"));
    EXPECT_EQ(read_whole_file(example.staging / "Linked.bundle/asset.txt"), "asset");
}

TEST(IntegrationSequence, BrokenProjectOrLinkedStagingStopsBeforeAnythingIsTouched) {
    {
        ExampleProject example;
        ASSERT_EQ(example.run().exit_status, 0);
        testing::write_whole_file(example.pbxproj, "// !$*UTF8*$!\n{\n\tarchiveVersion = 1;\n\tobjects = {\n");
        const auto result = example.run();
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_NE(result.standard_error.find(example.pbxproj.string()), std::string::npos) << result.standard_error;
        EXPECT_TRUE(fs::is_directory(example.staging));
    }
    {
        ExampleProject example;
        fs::remove(example.pbxproj);
        const auto result = example.run();
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_NE(result.standard_error.find("project.pbxproj"), std::string::npos) << result.standard_error;
        EXPECT_FALSE(fs::exists(example.staging));
    }
    {
        ExampleProject example;
        TemporaryFolder elsewhere;
        testing::write_whole_file(elsewhere.path() / "keep.txt", "keep");
        fs::create_directory_symlink(elsewhere.path(), example.staging);
        const std::string before = read_whole_file(example.pbxproj);
        const auto result = example.run();
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_NE(result.standard_error.find("symbolic link"), std::string::npos) << result.standard_error;
        EXPECT_EQ(read_whole_file(elsewhere.path() / "keep.txt"), "keep");
        EXPECT_EQ(read_whole_file(example.pbxproj), before);
    }
}

}  // namespace
}  // namespace sdkwire

namespace sdkwire {
namespace {

struct CorpusProject {
    std::string file;
    std::string writer;
    std::string xcodeproj_name;
};

std::vector<CorpusProject> corpus_projects(const fs::path& corpus) {
    std::vector<CorpusProject> projects;
    std::istringstream manifest(read_whole_file(corpus / "MANIFEST.tsv"));
    std::string line;
    while (std::getline(manifest, line)) {
        std::vector<std::string> columns;
        std::istringstream fields(line);
        for (std::string column; std::getline(fields, column, '\t');) columns.push_back(column);
        if (columns.size() < 4 || !columns[0].starts_with("pbxproj/")) continue;
        const fs::path original_path(columns[3]);
        projects.push_back({columns[0], columns[1], original_path.parent_path().filename().string()});
    }
    return projects;
}

// Nothing to clean in a real project: the cleaning save writes back the very bytes Xcode wrote.
TEST(IntegrationSequenceOnCorpus, UnknownTargetLeavesXcodeWrittenProjectsByteIdentical) {
    const fs::path corpus = testing::corpus_folder();
    if (corpus.empty()) GTEST_SKIP() << "the shared corpus (../shared/corpus) is absent";
    const auto projects = corpus_projects(corpus);
    ASSERT_FALSE(projects.empty());
    for (const auto& entry : projects) {
        if (entry.writer == "invalid") continue;
        TemporaryFolder folder;
        const fs::path project = folder.path() / "game/build/ios/proj" / entry.xcodeproj_name;
        const std::string original = read_whole_file(corpus / entry.file);
        testing::write_whole_file(project / "project.pbxproj", original);
        fs::create_directories(folder.path() / "sdk");
        const auto result = run_sdkwire({"nosuchtarget", project.string(), (folder.path() / "sdk").string(), "0"});
        EXPECT_EQ(result.exit_status, 1) << entry.file;
        EXPECT_EQ(result.standard_error, "Target 'nosuchtarget-mobile' not found in the project.\n") << entry.file;
        if (entry.writer == "xcode") {
            EXPECT_TRUE(read_whole_file(project / "project.pbxproj") == original) << entry.file << " changed";
        }
    }
}

}  // namespace
}  // namespace sdkwire
