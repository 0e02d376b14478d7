#include "target_configuration.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "support/run_binary.h"

namespace sdkwire {
namespace {

using List = std::vector<std::string>;

TEST(RunpathMerge, AddsTheEntryOnlyWhereItIsNotAWholePart) {
    const std::string entry = "@executable_path/Frameworks";
    const struct {
        std::optional<SettingValue> current;
        SettingValue merged;
    } cases[] = {
        {std::nullopt, List{entry}},
        {List{}, List{entry}},
        {List{"$(inherited)", "@loader_path/Frameworks"}, List{"$(inherited)", "@loader_path/Frameworks", entry}},
        {List{"$(inherited)", entry}, List{"$(inherited)", entry}},
        {List{"\"" + entry + "\""}, List{"\"" + entry + "\"", entry}},
        {List{"$(inherited) " + entry}, List{"$(inherited) " + entry, entry}},
        {std::string(""), entry},
        {std::string("   "), entry},
        {std::string("$(inherited)"), "$(inherited) " + entry},
        {std::string("$(inherited)\t/usr/lib"), "$(inherited) /usr/lib " + entry},
        {std::string(" $(inherited)  " + entry + " "), " $(inherited)  " + entry + " "},
        {std::string("\"" + entry + "\""), "\"" + entry + "\" " + entry},
        // Parts are split as the build system splits them: a quoted part keeps its blanks.
        {std::string("\"/a  b\"\t'/c d'"), "\"/a  b\" '/c d' " + entry},
        {std::string("/a\\ b " + entry), "/a\\ b " + entry},
    };
    for (const auto& c : cases) EXPECT_EQ(merge_runpath(c.current), c.merged);
}

XcodeProject example_project() {
    const auto path = testing::source_root() / "examples/lumen/build/ios/proj/lumen.xcodeproj/project.pbxproj";
    return XcodeProject::parse(testing::read_whole_file(path), path.string(), "lumen");
}

constexpr const char* debug_id = "1A0000000000000000000803";
constexpr const char* release_id = "1A0000000000000000000804";
constexpr const char* target_id = "1A0000000000000000000501";

std::string captured_output(const std::function<void()>& action) {
    std::ostringstream captured;
    std::streambuf* previous = std::cout.rdbuf(captured.rdbuf());
    action();
    std::cout.rdbuf(previous);
    return captured.str();
}

TEST(TargetBuildSettings, EveryConfigurationOfTheTargetInListOrder) {
    XcodeProject project = example_project();
    const std::string printed = captured_output(
        [&] { apply_build_settings(project, target_id, {.print_configuration_ids = true, .merge_runpath = true}); });
    EXPECT_EQ(printed, std::string("config_ref === ") + debug_id + "\nconfig_ref === " + release_id + "\n");
    for (const char* configuration : {debug_id, release_id}) {
        EXPECT_EQ(project.read_setting(configuration, "SWIFT_VERSION"), SettingValue("4.0"));
        EXPECT_EQ(project.read_setting(configuration, "ARCHS"), SettingValue("arm64"));
        EXPECT_EQ(project.read_setting(configuration, "ENABLE_BITCODE"), SettingValue("NO"));
        EXPECT_EQ(project.read_setting(configuration, "ALWAYS_EMBED_SWIFT_STANDARD_LIBRARIES"), SettingValue("YES"));
        EXPECT_EQ(project.read_setting(configuration, "HEADER_SEARCH_PATHS"),
                  SettingValue(List{"$(inherited)", "../../../native/engine/ios", "\"$(SRCROOT)/sdklibs\""}));
    }
    EXPECT_EQ(project.read_setting(debug_id, "LD_RUNPATH_SEARCH_PATHS"),
              SettingValue("$(inherited) @executable_path/Frameworks"));
    EXPECT_EQ(project.read_setting(release_id, "LD_RUNPATH_SEARCH_PATHS"),
              SettingValue(List{"@executable_path/Frameworks"}));
    // The project's own configurations are not the target's.
    EXPECT_EQ(project.read_setting("1A0000000000000000000801", "SWIFT_VERSION"), std::nullopt);

    // A repeated run adds one more header search entry and nothing else.
    apply_build_settings(project, target_id, {.print_configuration_ids = false, .merge_runpath = true});
    EXPECT_EQ(project.read_setting(release_id, "HEADER_SEARCH_PATHS"),
              SettingValue(List{"$(inherited)", "../../../native/engine/ios", "\"$(SRCROOT)/sdklibs\"",
                                "\"$(SRCROOT)/sdklibs\""}));
    EXPECT_EQ(project.read_setting(release_id, "LD_RUNPATH_SEARCH_PATHS"),
              SettingValue(List{"@executable_path/Frameworks"}));
}

TEST(TargetBuildSettings, HeaderSearchPathsAbsentOrTextBecomeAList) {
    // Debug loses its header search paths; Release holds a single text.
    std::string text = example_project().write();
    const std::string list_form =
        "\t\t\t\tHEADER_SEARCH_PATHS = (\n\t\t\t\t\t\"$(inherited)\",\n"
        "\t\t\t\t\t../../../native/engine/ios,\n\t\t\t\t);\n";
    const auto debug_at = text.find(list_form);
    ASSERT_NE(debug_at, std::string::npos);
    text.erase(debug_at, list_form.size());
    const auto release_at = text.find(list_form);
    ASSERT_NE(release_at, std::string::npos);
    text.replace(release_at, list_form.size(), "\t\t\t\tHEADER_SEARCH_PATHS = /opt/include;\n");
    XcodeProject project = XcodeProject::parse(text, "project.pbxproj", "lumen");

    apply_build_settings(project, target_id, {});
    EXPECT_EQ(project.read_setting(debug_id, "HEADER_SEARCH_PATHS"),
              SettingValue(List{"$(inherited)", "\"$(SRCROOT)/sdklibs\""}));
    EXPECT_EQ(project.read_setting(release_id, "HEADER_SEARCH_PATHS"),
              SettingValue(List{"/opt/include", "\"$(SRCROOT)/sdklibs\""}));
    // The runpath search paths are the China edition's alone.
    EXPECT_EQ(project.read_setting(debug_id, "LD_RUNPATH_SEARCH_PATHS"), SettingValue("$(inherited)"));
    EXPECT_EQ(project.read_setting(release_id, "LD_RUNPATH_SEARCH_PATHS"), std::nullopt);
}

TEST(ExcludedFrameworks, FirstReferenceLeavesTheBuildAndMissingOnesWarn) {
    XcodeProject project = example_project();
    const ObjectId group = project.add_group("sdklibs");
    project.add_file("/e/native/engine/ios/sdklibs/A.xcframework/ios-arm64/FBLPromises.framework", "lumen-mobile",
                     group);
    project.add_file("/e/native/engine/ios/sdklibs/A.xcframework/ios-sim/FBLPromises.framework", "lumen-mobile", group);
    const std::vector<ObjectId> found = project.find_files_by_name("FBLPromises.framework");
    ASSERT_EQ(found.size(), 2U);

    std::ostringstream warnings;
    std::streambuf* previous = std::cerr.rdbuf(warnings.rdbuf());
    constexpr std::string_view names[] = {"FirebaseSessions.framework", "FBLPromises.framework"};
    exclude_frameworks(project, "lumen-mobile", names);
    std::cerr.rdbuf(previous);

    EXPECT_EQ(warnings.str(),
              "sdkwire: warning: the project holds no FirebaseSessions.framework, so there is none to take out of "
              "lumen-mobile\n");
    const std::string text = project.write();
    std::size_t linked = 0;
    for (const ObjectId& reference : found) {
        if (text.find("fileRef = " + reference) != std::string::npos) ++linked;
    }
    EXPECT_EQ(linked, 1U);
    EXPECT_EQ(text.find("fileRef = " + found.front()), std::string::npos);
}

TEST(SystemLibraries, LinkedFromThePlatformSdkOnceAndNeverEmbedded) {
    XcodeProject project = example_project();
    constexpr SystemLibrary libraries[] = {
        {"libresolv.tbd", false}, {"ReplayKit.framework", true}, {"UIKit.framework", false}};
    add_system_libraries(project, "lumen-mobile", libraries);
    add_system_libraries(project, "lumen-mobile", libraries);
    const std::string text = project.write();
    EXPECT_NE(text.find("path = System/Library/Frameworks/libresolv.tbd; sourceTree = SDKROOT; };"), std::string::npos);
    EXPECT_NE(text.find("/* ReplayKit.framework in Frameworks */ = {isa = PBXBuildFile; fileRef = "),
              std::string::npos);
    EXPECT_NE(text.find("settings = {ATTRIBUTES = (Weak, ); }; };"), std::string::npos);
    EXPECT_EQ(text.find("Embed Frameworks"), std::string::npos);
    std::size_t references = 0;
    for (auto at = text.find("path = System/Library/Frameworks/ReplayKit.framework;"); at != std::string::npos;
         at = text.find("path = System/Library/Frameworks/ReplayKit.framework;", at + 1)) {
        ++references;
    }
    EXPECT_EQ(references, 1U);
    EXPECT_EQ(project.find_files_by_name("UIKit.framework").size(), 1U);
}

}  // namespace
}  // namespace sdkwire
