#include "platform/xcodeproj/build_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/xcodeproj/test_project.h"
#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire {
namespace {

using namespace sdkwire::testing;
using List = std::vector<std::string>;

constexpr const char* pbxproj_path = "/w/game/proj/game.xcodeproj/project.pbxproj";
constexpr const char* app = "game-mobile";
const std::string staging = "/w/game/native/engine/ios/sdklibs";

XcodeProject small(std::string_view app_settings = "") {
    return XcodeProject::parse(small_project("/w/game/native/engine/ios", app_settings), pbxproj_path,
                               "game.xcodeproj");
}

XcodeProject reparsed(const XcodeProject& project) {
    return XcodeProject::parse(project.write(), pbxproj_path, "game.xcodeproj");
}

TEST(AddFlag, JoinsEveryConfigurationOfTheTargetOnce) {
    const struct {
        const char* settings;
        SettingValue expected;
    } cases[] = {
        {"", List{"$(inherited)", "-ObjC"}},
        {"\t\t\t\tOTHER_LDFLAGS = (\n\t\t\t\t\t\"$(inherited)\",\n\t\t\t\t\t\"-lz\",\n\t\t\t\t);\n",
         List{"$(inherited)", "-lz", "-ObjC"}},
        {"\t\t\t\tOTHER_LDFLAGS = (\n\t\t\t\t\t\"-ObjC\",\n\t\t\t\t\t\"-lz\",\n\t\t\t\t);\n", List{"-ObjC", "-lz"}},
        {"\t\t\t\tOTHER_LDFLAGS = \"-ObjC\";\n", std::string("-ObjC")},
        {"\t\t\t\tOTHER_LDFLAGS = \"$(inherited)\t -ObjC \";\n", std::string("$(inherited)\t -ObjC ")},
        {"\t\t\t\tOTHER_LDFLAGS = \"$(inherited) -lz\";\n", List{"$(inherited) -lz", "-ObjC"}},
        {"\t\t\t\tOTHER_LDFLAGS = \"-ObjCx\";\n", List{"-ObjCx", "-ObjC"}},
        {"\t\t\t\tOTHER_LDFLAGS = \"\";\n", List{"-ObjC"}},
        // An element that holds more than the flag is not the flag.
        {"\t\t\t\tOTHER_LDFLAGS = (\n\t\t\t\t\t\"\\\"-ObjC\\\"\",\n\t\t\t\t);\n", List{"\"-ObjC\"", "-ObjC"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        XcodeProject edited = small(c.settings);
        edited.add_flag("OTHER_LDFLAGS", "-ObjC", app);
        edited.add_flag("OTHER_LDFLAGS", "-ObjC", app);
        const XcodeProject project = reparsed(edited);
        EXPECT_EQ(project.read_setting(std::string(app_debug_id), "OTHER_LDFLAGS"), c.expected);
        EXPECT_EQ(project.read_setting(std::string(app_release_id), "OTHER_LDFLAGS"), c.expected);
        EXPECT_FALSE(project.read_setting(std::string(other_debug_id), "OTHER_LDFLAGS").has_value());
    }
}

TEST(AddFlag, FlagsFollowInCallOrder) {
    XcodeProject edited = small();
    for (const char* flag : {"-ObjC", "-licucore", "-ObjC", "-licucore"}) edited.add_flag("OTHER_LDFLAGS", flag, app);
    EXPECT_EQ(reparsed(edited).read_setting(std::string(app_release_id), "OTHER_LDFLAGS"),
              SettingValue(List{"$(inherited)", "-ObjC", "-licucore"}));
}

TEST(AddFlag, UnknownTargetIsAnError) {
    XcodeProject project = small();
    EXPECT_THROW(project.add_flag("OTHER_LDFLAGS", "-ObjC", "no-such-target"), Error);
}

// Thousands of entries are added one by one into the list in place: each once, in call order,
// and the text written holds exactly what the model does.
TEST(AddSettingEntry, ManyFoldersJoinTheListOnceEachInOrder) {
    XcodeProject edited = small();
    const ObjectId group = edited.add_group("sdklibs");
    List expected = {"$(inherited)"};
    for (int round = 0; round < 2; ++round) {
        for (int number = 0; number < 1500; ++number) {
            const std::string folder = "Vendor" + std::to_string(number);
            edited.add_file(staging + "/" + folder + "/Kit" + std::to_string(number) + ".framework", app, group);
            if (round == 0) expected.push_back("$(PROJECT_DIR)/sdklibs/" + folder);
        }
    }
    const XcodeProject project = reparsed(edited);
    EXPECT_EQ(project.write(), edited.write());
    for (const std::string_view configuration : {app_debug_id, app_release_id})
        EXPECT_EQ(project.read_setting(std::string(configuration), "FRAMEWORK_SEARCH_PATHS"), SettingValue(expected));
}

// A list that holds something other than texts is no list of flags: the edit stops as a read of
// the setting does, and the setting stays as it was.
TEST(AddSettingEntry, ListWithANonTextItemIsAnErrorAndStaysAsItWas) {
    XcodeProject project = small(
        "\t\t\t\tOTHER_LDFLAGS = (\n\t\t\t\t\t\"-lz\",\n\t\t\t\t\t{\n\t\t\t\t\t\ta = b;\n\t\t\t\t\t},\n\t\t\t\t);\n");
    const std::string before = project.write();
    EXPECT_THROW(project.add_flag("OTHER_LDFLAGS", "-ObjC", app), Error);
    EXPECT_EQ(project.write(), before);
}

// An entry that happens to be an object's id is a reference like any other: the written text
// names the object in a comment, exactly as a fresh read of that text does.
TEST(AddSettingEntry, EntryThatIsAnObjectIdIsNamedLikeOne) {
    XcodeProject edited = small("\t\t\t\tOTHER_LDFLAGS = (\n\t\t\t\t\t\"-lz\",\n\t\t\t\t);\n");
    edited.add_flag("OTHER_LDFLAGS", uikit_ref_id, app);
    const std::string text = edited.write();
    EXPECT_NE(text.find(std::string(uikit_ref_id) + " /* UIKit.framework */,\n\t\t\t\t);"), std::string::npos);
    EXPECT_EQ(reparsed(edited).write(), text);
}

}  // namespace
}  // namespace sdkwire
