#include "record/run_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/xcodeproj/xcode_project.h"
#include "support/example_engine.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::EngineFiles;
using testing::RunResult;
using testing::TemporaryFolder;

std::set<std::string> ids_in(const std::string& pbxproj_text) {
    const std::vector<ObjectId> ids =
        XcodeProject::parse(pbxproj_text, "project.pbxproj", "lumen.xcodeproj").object_ids();
    return {ids.begin(), ids.end()};
}

std::set<std::string> ids_listed(const json& objects) {
    std::set<std::string> ids;
    for (const json& object : objects) ids.insert(object.at("id").get<std::string>());
    return ids;
}

std::set<std::string> minus(const std::set<std::string>& from, const std::set<std::string>& without) {
    std::set<std::string> rest;
    std::set_difference(from.begin(), from.end(), without.begin(), without.end(), std::inserter(rest, rest.end()));
    return rest;
}

struct ReportedRun {
    RunResult result;
    std::string text;
    json report;
};

ReportedRun run_with_report(const EngineFiles& files, const std::string& edition, testing::Environment extra = {}) {
    const fs::path file = files.root.parent_path() / "report.json";
    fs::remove(file);
    extra.emplace_back("SDKWIRE_REPORT", file.string());
    ReportedRun run;
    run.result = testing::run_on_example(files, edition, extra);
    run.text = testing::read_whole_file(file);
    run.report = json::parse(run.text);  // a report that is not JSON fails the test here
    return run;
}

class ReportOfEdition : public ::testing::TestWithParam<std::string> {};

TEST_P(ReportOfEdition, NamesExactlyWhatTheRunAddedAndRemoved) {
    TemporaryFolder folder;
    const EngineFiles files(folder.path() / "game");
    testing::copy_example(files.root);
    const std::string original = testing::read_whole_file(files.pbxproj);

    const ReportedRun previewed = run_with_report(files, GetParam(), {{"SDKWIRE_PREVIEW", "1"}});
    ASSERT_EQ(previewed.result.exit_status, 0) << previewed.result.standard_error;
    EXPECT_EQ(testing::read_whole_file(files.pbxproj), original);

    const ReportedRun first = run_with_report(files, GetParam());
    ASSERT_EQ(first.result.exit_status, 0) << first.result.standard_error;
    const json& report = first.report;
    EXPECT_EQ(report.at("schema"), 1);
    EXPECT_EQ(report.at("preview"), false);
    EXPECT_EQ(report.at("outcome"), "ok");
    EXPECT_EQ(report.at("exit_status"), 0);
    EXPECT_EQ(report.at("error_message"), nullptr);
    EXPECT_EQ(report.at("edition"), GetParam() == "0" ? "China" : "Oversea");
    EXPECT_EQ(report.at("arguments").size(), 4u);
    EXPECT_EQ(report.at("pbxproj_path"), files.pbxproj.string());
    EXPECT_EQ(report.at("game_root"), files.root.string());
    EXPECT_EQ(testing::credential_shown_in(first.text), "");

    const std::set<std::string> added = minus(ids_in(testing::read_whole_file(files.pbxproj)), ids_in(original));
    EXPECT_EQ(ids_listed(report.at("objects_added")), added);
    EXPECT_TRUE(report.at("objects_removed").empty());
    EXPECT_EQ(ids_listed(previewed.report.at("objects_added")), added) << "the preview's report names the same objects";
    EXPECT_EQ(previewed.report.at("preview"), true);
    EXPECT_EQ(previewed.report.at("build_settings_changed"), report.at("build_settings_changed"));

    for (const json& library : report.at("system_libraries_added"))
        EXPECT_TRUE(added.contains(library.at("build_file")));
    EXPECT_FALSE(report.at("system_libraries_added").empty());
    const auto changed = [&](const std::string& setting) {
        return std::count_if(report.at("build_settings_changed").begin(), report.at("build_settings_changed").end(),
                             [&](const json& change) { return change.at("setting") == setting; });
    };
    EXPECT_EQ(changed("SWIFT_VERSION"), 2) << "both build configurations of the target";
    EXPECT_EQ(changed("OTHER_LDFLAGS"), 2);
    EXPECT_FALSE(report.at("linker_flags_added").empty());
    EXPECT_FALSE(report.at("property_list_keys_written").empty());
    for (const json& patch : report.at("source_patches")) EXPECT_EQ(patch.at("outcome"), "applied") << patch;
    EXPECT_EQ(report.at("source_patches").size(), 8u);
    EXPECT_FALSE(report.at("phase_timings").empty());
    if (GetParam() != "0") {
        const auto key =
            std::find_if(report.at("property_list_keys_written").begin(), report.at("property_list_keys_written").end(),
                         [](const json& written) { return written.at("key") == "FacebookClientToken"; });
        ASSERT_NE(key, report.at("property_list_keys_written").end());
        EXPECT_EQ(key->at("after"), "<redacted: SDKWIRE_FACEBOOK_CLIENT_TOKEN>");
    }

    // Again on the same project: the cleaning removes the earlier SDK group with what it held,
    // and the same objects come back; every patch finds its earlier work.
    const ReportedRun second = run_with_report(files, GetParam());
    ASSERT_EQ(second.result.exit_status, 0) << second.result.standard_error;
    const std::set<std::string> removed = ids_listed(second.report.at("objects_removed"));
    EXPECT_FALSE(removed.empty());
    EXPECT_EQ(ids_listed(second.report.at("objects_added")), removed);
    EXPECT_EQ(minus(removed, added), std::set<std::string>{});
    for (const json& patch : second.report.at("source_patches"))
        EXPECT_EQ(patch.at("outcome"), "already present") << patch;
}

INSTANTIATE_TEST_SUITE_P(BothEditions, ReportOfEdition, ::testing::Values("0", "1"));

TEST(Report, WrittenAfterAStoppedRun) {
    TemporaryFolder folder;
    const EngineFiles files(folder.path() / "game");
    testing::copy_example(files.root);
    const fs::path file = folder.path() / "report.json";
    const testing::Environment environment = {{"SDKWIRE_REPORT", file.string()}};

    const RunResult stopped =
        testing::run_sdkwire({"nobody", files.project.string(), files.sdk.string(), "0"}, environment);
    EXPECT_EQ(stopped.exit_status, 1);
    json report = json::parse(testing::read_whole_file(file));
    EXPECT_EQ(report.at("outcome"), "stopped");
    EXPECT_EQ(report.at("exit_status"), 1);
    EXPECT_EQ(report.at("error_message"), "Target 'nobody-mobile' not found in the project.");
    EXPECT_TRUE(report.at("objects_added").empty()) << "the run added nothing to the project file";

    const RunResult integrated = testing::run_on_example(files, "0", {{"SDKWIRE_REPORT", file.string()}});
    ASSERT_EQ(integrated.exit_status, 0);
    testing::write_whole_file(files.plist, "not a property list");
    const RunResult bad_plist = testing::run_on_example(files, "0", {{"SDKWIRE_REPORT", file.string()}});
    EXPECT_EQ(bad_plist.exit_status, 1);
    report = json::parse(testing::read_whole_file(file));
    EXPECT_EQ(report.at("error_file"), files.plist.string());
    EXPECT_EQ(report.at("objects_added").size(), report.at("objects_removed").size());

    // A stop after the cleaning of an earlier run's work, in the configuration, leaves the project
    // file as it was: the cleaning reaches the file only with the rest, in the run's one save.
    testing::copy_example(files.root);
    ASSERT_EQ(testing::run_on_example(files, "0").exit_status, 0);
    std::string project = testing::read_whole_file(files.pbxproj);
    for (std::size_t at = 0; (at = project.find("OTHER_LDFLAGS = ", at)) != std::string::npos; at += 16)
        project.replace(at, 16, "OTHER_LDFLAGS = {x = y;}; OLD_LDFLAGS = ");
    testing::write_whole_file(files.pbxproj, project);
    const RunResult unreadable_setting = testing::run_on_example(files, "0", {{"SDKWIRE_REPORT", file.string()}});
    EXPECT_EQ(unreadable_setting.exit_status, 1);
    EXPECT_NE(unreadable_setting.standard_error.find("OTHER_LDFLAGS holds neither"), std::string::npos)
        << unreadable_setting.standard_error;
    EXPECT_EQ(testing::read_whole_file(files.pbxproj), project);
    report = json::parse(testing::read_whole_file(file));
    EXPECT_TRUE(report.at("objects_removed").empty()) << report.at("objects_removed");
    EXPECT_TRUE(report.at("objects_added").empty());

    const RunResult too_few = testing::run_sdkwire({"lumen"}, environment);
    EXPECT_EQ(too_few.exit_status, 1);
    report = json::parse(testing::read_whole_file(file));
    EXPECT_EQ(report.at("error_message"), "Err: 参数有误！！");
    EXPECT_EQ(report.at("project_path"), nullptr);
    EXPECT_EQ(report.at("edition"), nullptr);
}

TEST(Report, APlaceItCannotBeWrittenStopsTheRunBeforeAnythingIsTouched) {
    TemporaryFolder folder;
    const EngineFiles files(folder.path() / "game");
    testing::copy_example(files.root);
    const testing::TreeSnapshot before = testing::snapshot_of(files.root);
    for (const fs::path& place : {folder.path() / "missing" / "report.json", folder.path()}) {
        const RunResult run = testing::run_on_example(files, "0", {{"SDKWIRE_REPORT", place.string()}});
        EXPECT_EQ(run.exit_status, 1) << place;
        EXPECT_NE(run.standard_error.find("cannot write the report"), std::string::npos) << run.standard_error;
        EXPECT_EQ(testing::snapshot_of(files.root), before) << place;
    }
}

}  // namespace
}  // namespace sdkwire
