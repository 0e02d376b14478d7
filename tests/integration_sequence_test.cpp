#include "integration_sequence.h"

#include "deal_China_SDK.h"
#include "deal_Oversea_SDK.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>

#include "platform/diagnostics/error.h"
#include "support/example_engine.h"
#include "support/forwarding_disk.h"
#include "support/run_binary.h"
#include "support/scoped_environment.h"
#include "support/signed_xcframework.h"
#include "support/text_checks.h"

namespace sdkwire {
namespace {

using testing::count_of;

namespace fs = std::filesystem;
using testing::read_whole_file;
using testing::run_sdkwire;
using testing::TemporaryFolder;

const std::vector<std::pair<std::string, std::string>> fake_credentials = {
    {"SDKWIRE_TWITTER_CONSUMER_SECRET", "TwitterSecretForTests"},
    {"SDKWIRE_TWITTER_CONSUMER_KEY", "TwitterKey"},
    {"SDKWIRE_NAVER_CLIENT_SECRET", "NaverSecret"},
    {"SDKWIRE_FACEBOOK_CLIENT_TOKEN", "fbtoken"},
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
        "hfile_path = " +
        (example.engine_ios / "AppDelegate.h").string() +
        "\n"
        "mfile_path = " +
        (example.engine_ios / "AppDelegate.mm").string() +
        "\n"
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

TEST(IntegrationSequence, NonFolderAtTheStagingPathStaysAndStopsBeforeAnythingIsTouched) {
    ExampleProject example;
    ASSERT_EQ(example.run().exit_status, 0);
    fs::remove_all(example.staging);
    testing::write_whole_file(example.staging, "not a folder");
    const std::string before = read_whole_file(example.pbxproj);
    const auto result = example.run();
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_output, "需要替换的SDK不存在！\n");
    EXPECT_TRUE(result.standard_error.starts_with("sdkwire: " + example.staging.string() + ": "))
        << result.standard_error;
    EXPECT_EQ(read_whole_file(example.staging), "not a folder");
    EXPECT_EQ(read_whole_file(example.pbxproj), before);
}

TEST(IntegrationSequence, MissingSdkFolderStopsWithTheEarlierCopyAndGroupInPlace) {
    for (const bool sdk_is_a_file : {false, true}) {
        ExampleProject example;
        ASSERT_EQ(example.run().exit_status, 0);
        const auto staged = tree_of(example.staging);
        const std::string before = read_whole_file(example.pbxproj);
        fs::remove_all(example.sdk);
        if (sdk_is_a_file) testing::write_whole_file(example.sdk, "a file");
        const auto result = example.run();
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_EQ(result.standard_output, "需要替换的SDK不存在！\n");
        EXPECT_TRUE(result.standard_error.starts_with("sdkwire: " + example.sdk.string() + ": "))
            << result.standard_error;
        EXPECT_EQ(tree_of(example.staging), staged);
        EXPECT_EQ(read_whole_file(example.pbxproj), before);
    }
}

TEST(IntegrationSequence, UnknownTargetStopsBeforeAnythingIsTouched) {
    ExampleProject example;
    const std::string before = read_whole_file(example.pbxproj);
    const auto result = example.run("0", "nosuch");
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_error,
              "Target 'nosuch-mobile' not found in the project.\nsdkwire: " + example.pbxproj.string() +
                  ": has no target named 'nosuch-mobile'; its native targets are "
                  "'lumen-mobile' (sdkwire edits '<target base name>-mobile')\n");
    EXPECT_EQ(result.standard_output, "");
    EXPECT_FALSE(fs::exists(example.staging));
    EXPECT_EQ(read_whole_file(example.pbxproj), before);
}

TEST(IntegrationSequence, MissingEngineFolderStopsBeforeAnythingIsTouched) {
    ExampleProject example;
    fs::remove_all(example.root / "native");
    const std::string before = read_whole_file(example.pbxproj);
    const auto result = example.run();
    EXPECT_EQ(result.exit_status, 1);  // no AppDelegate sources to patch: known before the copy
    EXPECT_FALSE(fs::exists(example.root / "native"));
    EXPECT_EQ(read_whole_file(example.pbxproj), before);
    EXPECT_EQ(result.standard_error, "sdkwire: " + example.engine_ios.string() +
                                         ": there is no engine iOS folder here: the engine iOS folder holds "
                                         "AppDelegate.h and AppDelegate.mm and receives the staging folder\n");
}

// The copy of the SDK runs beside the checks, but what it finds wrong stops the run where the
// checks of the SDK folder stand: after the project's, before the Info.plist's and the sources'.
// Where both fail, the earlier in that order is what the run says; the tree stays as it was, with
// no copy left beside the staging folder.
TEST(IntegrationSequence, WhereTheCopyAndACheckBothFailTheEarlierStopIsReported) {
    struct Case {
        const char* name;
        std::function<void(const ExampleProject&)> break_check;
        std::string target;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"unknown target", [](const ExampleProject&) {}, "nosuch", "has no target named 'nosuch-mobile'"},
        {"broken Info.plist",
         [](const ExampleProject& e) {
             testing::write_whole_file(app_property_list_path(e.project.string(), "lumen-mobile"), "<plist");
         },
         "lumen", "cannot copy: symbolic link leads nowhere"},
        {"missing AppDelegate.h", [](const ExampleProject& e) { fs::remove(e.engine_ios / "AppDelegate.h"); }, "lumen",
         "cannot copy: symbolic link leads nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExampleProject example;
        ASSERT_EQ(example.run().exit_status, 0);
        fs::create_symlink("nowhere", example.sdk / "Gone.h");
        c.break_check(example);
        const testing::TreeSnapshot before = testing::snapshot_of(example.root);
        const auto result = example.run("0", c.target);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_NE(result.standard_error.find(c.said), std::string::npos) << result.standard_error;
        EXPECT_EQ(testing::differing_paths(before, testing::snapshot_of(example.root)), std::vector<std::string>{});
    }
}

// A run killed while it copied leaves its copy beside the staging folder. A preview writes
// nothing, so it leaves that folder too; the next run removes it.
TEST(IntegrationSequence, ACopyLeftByAKilledRunIsRemovedByTheNextRunNotByAPreview) {
    ExampleProject example;
    const fs::path leftover = example.engine_ios / ".sdklibs.sdkwire-4242-copy0";
    testing::write_whole_file(leftover / "GameSDK.framework" / "GameSDK", "cut sh");
    const auto preview =
        run_sdkwire({"lumen", example.project.string(), example.sdk.string(), "0"}, {{"SDKWIRE_PREVIEW", "1"}});
    ASSERT_EQ(preview.exit_status, 0) << preview.standard_error;
    EXPECT_TRUE(fs::exists(leftover / "GameSDK.framework" / "GameSDK"));
    const auto run = example.run();
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_EQ(tree_of(example.staging), tree_of(example.sdk));
}

// Run from inside the project's folders, a relative project path has fewer than four folders
// above it: the stop says how the path was taken and gives the absolute one to use instead.
TEST(IntegrationSequence, ARunFromInsideTheProjectFoldersIsToldToGiveTheAbsolutePath) {
    ExampleProject example;
    const fs::path inside = example.project.parent_path();
    const auto result = run_sdkwire({"lumen", "lumen.xcodeproj", "../../../sdk", "0"}, {}, inside);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.standard_error,
              "sdkwire: native/engine/ios: there is no engine iOS folder here: the engine iOS folder holds "
              "AppDelegate.h and AppDelegate.mm and receives the staging folder; the project path lumen.xcodeproj is "
              "taken as text, and the engine iOS folder as four folders above it, then native/engine/ios: with fewer "
              "than four folders in the path that is native/engine/ios below the working folder; give the project "
              "folder's absolute path (" +
                  fs::canonical(inside).string() + "/lumen.xcodeproj)\n");
    EXPECT_FALSE(fs::exists(inside / "native"));
}

// The real disk as it is, except that it says what a test wants of write access and identity.
class SayingDisk final : public testing::ForwardingDisk {
public:
    std::map<std::string, WriteAccess> access;
    std::map<std::string, FileIdentity> identities;

    WriteAccess write_access(const std::string& path) override {
        const auto found = access.find(path);
        return found != access.end() ? found->second : ForwardingDisk::write_access(path);
    }
    std::optional<FileIdentity> identity_of(const std::string& path) override {
        const auto found = identities.find(path);
        return found != identities.end() ? found->second : ForwardingDisk::identity_of(path);
    }
};

std::string check_failure(const ExampleProject& example, const std::string& sdk) {
    try {
        StagingCopy staging_copy(sdk, example.staging.string(), true);
        check_run_inputs(example.project.string(), sdk, example.pbxproj.string(), example.engine_ios.string(),
                         "lumen-mobile", {}, staging_copy);
    } catch (const Error& error) {
        return error.what();
    }
    return "(no stop)";
}

// The pre-check asks the disk seam what the user may write, as access(2) tells it; whatever the
// user running the tests may do, a file the seam calls read-only stops the run before anything
// is touched, naming it.
TEST(RunInputsCheck, AFileTheSeamCallsReadOnlyStopsTheRunNamingIt) {
    ExampleProject example;
    const testing::TreeSnapshot before = testing::snapshot_of(example.root);
    const std::string plist = app_property_list_path(example.project.string(), "lumen-mobile");
    const std::string header = (example.engine_ios / "AppDelegate.h").string();
    const std::string implementation = (example.engine_ios / "AppDelegate.mm").string();
    const std::string read_only =
        ": is read-only for the user running sdkwire, so it is not replaced (make it writable, or open it for edit "
        "in version control, and run again)";
    for (const std::string& path : {example.pbxproj.string(), plist, header, implementation}) {
        SayingDisk seam;
        seam.access[path] = WriteAccess::file_read_only;
        const ScopedDisk installed(seam);
        EXPECT_EQ(check_failure(example, example.sdk.string()), path + read_only);
    }
    {
        SayingDisk seam;
        seam.access[header] = WriteAccess::folder_read_only;
        const ScopedDisk installed(seam);
        EXPECT_EQ(check_failure(example, example.sdk.string()),
                  header +
                      ": cannot be replaced: the folder that holds it does not let the user running sdkwire "
                      "create files in it, and the new content is written there before it takes the file's "
                      "place");
    }
    EXPECT_EQ(check_failure(example, example.sdk.string()), "(no stop)");
    EXPECT_EQ(testing::differing_paths(before, testing::snapshot_of(example.root)), std::vector<std::string>{});
}

// The SDK and the staging folder are told apart by file identity, through the seam: one folder
// reached by two unrelated texts (a bind mount, say) is one folder.
TEST(RunInputsCheck, TheSdkAndTheStagingFolderAreToldApartByIdentity) {
    ExampleProject example;
    fs::create_directories(example.staging);
    TemporaryFolder elsewhere;
    const std::string sdk = elsewhere.path().string();
    const FileIdentity seen_as{1, 42};
    {
        SayingDisk seam;  // the SDK is the game's root folder, seen from elsewhere
        seam.identities[sdk] = seen_as;
        seam.identities[(example.engine_ios / "../../..").string()] = seen_as;
        const ScopedDisk installed(seam);
        EXPECT_EQ(check_failure(example, sdk),
                  sdk + ": the staging folder " + example.staging.string() +
                      " lies inside the SDK folder, so the copy would take in the game's files and itself; give the "
                      "SDK's own folder, not the game's or the engine's");
    }
    {
        SayingDisk seam;  // the SDK is the staging folder, seen from elsewhere
        seam.identities[sdk] = seen_as;
        seam.identities[example.staging.string()] = seen_as;
        const ScopedDisk installed(seam);
        EXPECT_EQ(check_failure(example, sdk), sdk + ": the SDK folder lies inside the staging folder " +
                                                   example.staging.string() +
                                                   ", which every run replaces; keep the SDK elsewhere");
    }
    EXPECT_EQ(check_failure(example, sdk), "(no stop)");
}

// A ".." after the SDK's text leads out of it: the text alone does not put the staging folder
// inside the SDK, and file identity finds them apart.
TEST(RunInputsCheck, AStagingPathThatLeavesTheSdkThroughDotDotIsNotInsideIt) {
    ExampleProject example;
    const std::string sdk = example.sdk.string();
    const std::string project = sdk + "/../build/ios/proj/lumen.xcodeproj";
    const std::string engine_ios = sdk + "/../native/engine/ios";
    StagingCopy staging_copy(sdk, staging_path_of(engine_ios), true);
    EXPECT_NO_THROW(
        check_run_inputs(project, sdk, project + "/project.pbxproj", engine_ios, "lumen-mobile", {}, staging_copy));
}

// Without the trailing "/" the run paths are what the hint gives; the hint appears on the stops
// of paths derived from the project folder only.
TEST(RunInputsCheck, ATrailingSlashOnTheProjectFolderIsNamedWithTheDerivedPaths) {
    ExampleProject example;
    const std::string project = example.project.string() + "/";
    try {
        const std::string engine_ios = (example.root / "build/native/engine/ios").string();
        StagingCopy staging_copy(example.sdk.string(), staging_path_of(engine_ios), true);
        check_run_inputs(project, example.sdk.string(), example.pbxproj.string(), engine_ios, "lumen-mobile", {},
                         staging_copy);
        ADD_FAILURE() << "no stop";
    } catch (const Error& error) {
        EXPECT_EQ(error.file(), (example.root / "build/native/engine/ios").string());
        EXPECT_NE(
            error.message().find("where without the \"/\" they are " + example.engine_ios.string() + " and " +
                                 (example.root / "build/ios/proj/CMakeFiles/lumen-mobile.dir/Info.plist").string()),
            std::string::npos)
            << error.message();
    }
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

// Every file of the tree with its bytes, links followed, by path below the folder.
std::map<std::string, std::string> file_bytes(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder, fs::directory_options::follow_directory_symlink)) {
        // By the text of the path: a relative path made by the library would resolve the links on the way.
        if (entry.is_regular_file())
            files.emplace(entry.path().string().substr(folder.string().size() + 1), read_whole_file(entry));
    }
    return files;
}

// A signed xcframework's seal covers its links as links: staged otherwise, Xcode refuses it. The
// project registers what it registered when the copy followed every link.
TEST(IntegrationSequence, ASignedXcframeworkIsStagedWithItsLinksAndRegisteredAsBefore) {
    for (const char* edition : {"0", "1"}) {
        SCOPED_TRACE(std::string("edition ") + edition);
        ExampleProject example;
        TemporaryFolder outside;
        testing::make_sdk_with_signed_xcframework(example.sdk, outside.path());

        // What a copy that follows every link makes of this SDK, run first for its project.
        TemporaryFolder followed_copy;
        fs::copy(example.sdk, followed_copy.path() / "sdk",
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        const fs::path linked_sdk = followed_copy.path() / "linked";
        fs::rename(example.sdk, linked_sdk);
        ASSERT_EQ(std::system(("cp -RL '" + linked_sdk.string() + "' '" + example.sdk.string() + "'").c_str()), 0);
        const std::string project_before = read_whole_file(example.pbxproj);
        ASSERT_EQ(example.run(edition).exit_status, 0);
        const std::string project_of_followed_links = read_whole_file(example.pbxproj);

        testing::write_whole_file(example.pbxproj, project_before);
        fs::remove_all(example.sdk);
        fs::rename(linked_sdk, example.sdk);
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            const auto result = example.run(edition);
            ASSERT_EQ(result.exit_status, 0) << result.standard_error;
            for (const auto& [path, target] : testing::versioned_framework_links()) {
                ASSERT_TRUE(fs::is_symlink(example.staging / path)) << path;
                EXPECT_EQ(fs::read_symlink(example.staging / path).string(), target) << path;
            }
            EXPECT_FALSE(fs::is_symlink(example.staging / "Extras"));
            const auto staged = file_bytes(example.staging);
            const auto shipped = file_bytes(example.sdk);
            EXPECT_TRUE(staged == shipped) << staged.size() << " files staged against "
                                           << shipped.size();
            for (const auto& [path, bytes] : shipped) EXPECT_EQ(staged.count(path), 1u) << path;
            for (const auto& [path, bytes] : staged) EXPECT_EQ(shipped.count(path), 1u) << path;
            // A repeated run adds the header search entry again, as designed; the first run is compared.
            if (run == 1) {
                EXPECT_EQ(read_whole_file(example.pbxproj), project_of_followed_links);
            }
        }
    }
}

// A run killed while it replaced a file leaves its temporary beside it; the next run removes
// those that are exactly such names, beside the files it writes, and says so in its report. A
// preview removes none.
TEST(IntegrationSequence, TemporariesAKilledRunLeftAreRemovedAndReported) {
    ExampleProject example;
    const fs::path plist = example.project.parent_path() / "CMakeFiles/lumen-mobile.dir/Info.plist";
    const std::vector<fs::path> left = {
        example.project / ".project.pbxproj.sdkwire-Ab12Cd",
        plist.parent_path() / ".Info.plist.sdkwire-x9Y8z7",
        example.engine_ios / ".AppDelegate.h.sdkwire-QQQQQQ",
        example.engine_ios / ".AppDelegate.mm.sdkwire-a1b2c3",
    };
    const std::vector<fs::path> kept = {
        example.engine_ios / ".AppDelegate.mm.sdkwire-a1b2c3d",  // one character too many
        example.engine_ios / ".Other.mm.sdkwire-a1b2c3",         // no file the run writes
        example.engine_ios / "AppDelegate.mm.sdkwire-a1b2c3",    // not hidden
    };
    for (const auto& path : left) testing::write_whole_file(path, "cut short");
    for (const auto& path : kept) testing::write_whole_file(path, "the user's");

    const auto preview =
        run_sdkwire({"lumen", example.project.string(), example.sdk.string(), "0"}, {{"SDKWIRE_PREVIEW", "1"}});
    ASSERT_EQ(preview.exit_status, 0) << preview.standard_error;
    for (const auto& path : left) EXPECT_TRUE(fs::exists(path)) << path;

    const fs::path report = example.folder.path() / "report.json";
    const auto run = run_sdkwire({"lumen", example.project.string(), example.sdk.string(), "0"},
                                 {{"SDKWIRE_REPORT", report.string()}});
    ASSERT_EQ(run.exit_status, 0) << run.standard_error;
    const std::string report_text = read_whole_file(report);
    for (const auto& path : left) {
        EXPECT_FALSE(fs::exists(path)) << path;
        EXPECT_NE(report_text.find("\"" + path.string() + "\""), std::string::npos) << path;
    }
    for (const auto& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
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
        EXPECT_TRUE(result.standard_error.starts_with(
            "Target 'nosuchtarget-mobile' not found in the project.\nsdkwire: " +
            (project / "project.pbxproj").string() + ": has no target named 'nosuchtarget-mobile'; "))
            << entry.file << ": " << result.standard_error;
        if (entry.writer == "xcode") {
            EXPECT_TRUE(read_whole_file(project / "project.pbxproj") == original) << entry.file << " changed";
        }
    }
}

}  // namespace
}  // namespace sdkwire

namespace sdkwire {
namespace {

// The real disk, but for the reads of one file past the first `allowed`, which fail.
class FailingReadDisk final : public testing::ForwardingDisk {
public:
    FailingReadDisk(std::string path, int allowed) : path_(std::move(path)), allowed_(allowed) {}
    int reads = 0;

    std::string read_file(const std::string& path) override {
        if (path == path_ && ++reads > allowed_) throw Error::at(path, "cannot be read (injected)");
        return ForwardingDisk::read_file(path);
    }

private:
    std::string path_;
    int allowed_;
};

// The sources are patched before the first change: where AppDelegate.mm can be read by the checks
// but not for its patch, the run stops with every file and folder as it was.
TEST(IntegrationSequence, APatchThatCannotBeComputedStopsTheRunBeforeAnyChange) {
    for (const bool china : {true, false}) {
        SCOPED_TRACE(china ? "China" : "Oversea");
        ExampleProject example;
        const std::string implementation = (example.engine_ios / "AppDelegate.mm").string();
        FailingReadDisk counting(implementation, 1'000'000);
        {
            const ScopedDisk installed(counting);
            EXPECT_EQ(check_failure(example, example.sdk.string()), "(no stop)");
        }
        const testing::TreeSnapshot before = testing::snapshot_of(example.root);
        FailingReadDisk failing(implementation, counting.reads);
        std::string stop;
        {
            const ScopedDisk installed(failing);
            testing::ScopedEnvironment::Settings settings;
            for (const auto& [name, value] : fake_credentials) settings.push_back({name, value});
            const testing::ScopedEnvironment credentials(settings);
            try {
                if (china) {
                    deal_china_sdk().deal_project_SDK_file(example.project.string(), example.sdk.string(),
                                                           example.pbxproj.string(), example.engine_ios.string(),
                                                           "lumen-mobile");
                } else {
                    deal_oversea_sdk().deal_project_SDK_file(example.project.string(), example.sdk.string(),
                                                             example.pbxproj.string(), example.engine_ios.string(),
                                                             "lumen-mobile");
                }
            } catch (const Error& error) {
                stop = error.what();
            }
        }
        EXPECT_EQ(stop, implementation + ": cannot be read (injected)");
        EXPECT_EQ(testing::differing_paths(before, testing::snapshot_of(example.root)), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace sdkwire
