// What the current Xcode no longer builds with, in the project the engine wrote: each case is
// warned of once, naming exactly the configurations concerned, and the settings stay.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/xcodeproj/xcode_project.h"
#include "support/example_engine.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Sets a setting in the build configuration of that name, of the target or of the project.
void set_in_configuration(const fs::path& pbxproj, bool of_target, const std::string& configuration_name,
                          const std::string& setting, const SettingValue& value) {
    XcodeProject project = XcodeProject::open(pbxproj.string());
    const std::vector<ObjectId> configurations =
        of_target ? project.target_configurations(*project.find_target_by_name("lumen-mobile"))
                  : project.project_configurations();
    for (const ObjectId& configuration : configurations) {
        if (project.text_field(configuration, "name") == configuration_name)
            project.set_setting(configuration, setting, value);
    }
    project.save();
}

std::vector<json> warnings_of_kind(const json& report, const std::string& kind) {
    std::vector<json> found;
    for (const json& warning : report.at("warnings"))
        if (warning.at("kind") == kind) found.push_back(warning);
    return found;
}

TEST(ToolchainSettings, AnUnsupportedDeploymentTargetTheClassicLinkerAndAJsonProjectAreEachWarnedOfOnce) {
    for (const char* edition : {"0", "1"}) {
        SCOPED_TRACE(std::string("edition ") + edition);
        testing::TemporaryFolder folder;
        const testing::EngineFiles files(folder.path() / "lumen");
        testing::copy_example(files.root);
        set_in_configuration(files.pbxproj, true, "Debug", "IPHONEOS_DEPLOYMENT_TARGET", "12.0");
        set_in_configuration(files.pbxproj, true, "Release", "IPHONEOS_DEPLOYMENT_TARGET", "15.0");
        // The target's own setting is what its build reads, not the project's.
        set_in_configuration(files.pbxproj, false, "Release", "IPHONEOS_DEPLOYMENT_TARGET", "11.0");
        set_in_configuration(files.pbxproj, false, "Debug", "OTHER_LDFLAGS", "-ObjC -Wl,-ld_classic");
        testing::write_whole_file(files.project / "project.xcproj", "{}\n");
        const std::string project_before = testing::read_whole_file(files.pbxproj);

        const fs::path report_path = folder.path() / "report.json";
        const auto result = testing::run_on_example(files, edition, {{"SDKWIRE_REPORT", report_path.string()}});
        ASSERT_EQ(result.exit_status, 0) << result.standard_error;
        const json report = json::parse(testing::read_whole_file(report_path));

        const auto deployment = warnings_of_kind(report, "deployment_target_unsupported");
        ASSERT_EQ(deployment.size(), 1u);
        const std::string deployment_message = deployment[0].at("message");
        EXPECT_NE(deployment_message.find("lumen-mobile is 12.0 in Debug, and"), std::string::npos)
            << deployment_message;
        EXPECT_EQ(deployment_message.find("Release"), std::string::npos) << deployment_message;
        EXPECT_NE(deployment_message.find("15.0 and later only"), std::string::npos);

        const auto classic = warnings_of_kind(report, "ld_classic");
        ASSERT_EQ(classic.size(), 1u);
        const std::string classic_message = classic[0].at("message");
        EXPECT_NE(classic_message.find("in Debug (project):"), std::string::npos) << classic_message;

        const auto json_project = warnings_of_kind(report, "json_project_beside");
        ASSERT_EQ(json_project.size(), 1u);
        EXPECT_EQ(json_project[0].at("path"), (files.project / "project.xcproj").string());

        EXPECT_NE(result.standard_error.find("sdkwire: warning: " + deployment_message + "\n"), std::string::npos);
        const XcodeProject project = XcodeProject::open(files.pbxproj.string());
        std::vector<std::string> deployment_targets;
        for (const ObjectId& configuration : project.target_configurations(*project.find_target_by_name("lumen-mobile")))
            deployment_targets.push_back(std::get<std::string>(*project.read_setting(configuration, "IPHONEOS_DEPLOYMENT_TARGET")));
        EXPECT_EQ(deployment_targets, (std::vector<std::string>{"12.0", "15.0"})) << "the setting stays";
        EXPECT_NE(testing::read_whole_file(files.pbxproj).find("-Wl,-ld_classic"), std::string::npos);
    }
}

TEST(ToolchainSettings, ABuildVariableOrASupportedTargetIsNotWarnedOf) {
    testing::TemporaryFolder folder;
    const testing::EngineFiles files(folder.path() / "lumen");
    testing::copy_example(files.root);
    set_in_configuration(files.pbxproj, true, "Debug", "IPHONEOS_DEPLOYMENT_TARGET",
                         "$(RECOMMENDED_IPHONEOS_DEPLOYMENT_TARGET)");
    set_in_configuration(files.pbxproj, true, "Release", "IPHONEOS_DEPLOYMENT_TARGET", "15.0");
    set_in_configuration(files.pbxproj, true, "Release", "OTHER_LDFLAGS",
                         std::vector<std::string>{"-ObjC", "-ld_classic_not"});
    const auto result = testing::run_on_example(files, "1");
    ASSERT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_EQ(result.standard_error.find("deployment"), std::string::npos) << result.standard_error;
    EXPECT_EQ(result.standard_error.find("ld_classic"), std::string::npos) << result.standard_error;
}

}  // namespace
}  // namespace sdkwire
