#include "platform/xcodeproj/setting_entry.h"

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

XcodeProject parsed(const std::string& text) { return XcodeProject::parse(text, pbxproj_path, "game.xcodeproj"); }

XcodeProject with_app_settings(std::string_view settings) {
    return parsed(small_project("/w/game/native/engine/ios", settings));
}

// Thousands of entries are added one by one into the list in place: each once, in call order,
// and the text written holds exactly what the model does.
TEST(SettingEntry, ManyFoldersJoinTheListOnceEachInOrder) {
    XcodeProject edited = with_app_settings("");
    const ObjectId group = edited.add_group("sdklibs");
    List expected = {"$(inherited)"};
    for (int round = 0; round < 2; ++round) {
        for (int number = 0; number < 1500; ++number) {
            const std::string folder = "Vendor" + std::to_string(number);
            edited.add_file(staging + "/" + folder + "/Kit" + std::to_string(number) + ".framework", app, group);
            if (round == 0) expected.push_back("$(PROJECT_DIR)/sdklibs/" + folder);
        }
    }
    const XcodeProject project = parsed(edited.write());
    EXPECT_EQ(project.write(), edited.write());
    for (const std::string_view configuration : {app_debug_id, app_release_id})
        EXPECT_EQ(project.read_setting(std::string(configuration), "FRAMEWORK_SEARCH_PATHS"), SettingValue(expected));
}

// A list that holds something other than texts is no list of flags: the edit stops as a read of
// the setting does, and the setting stays as it was.
TEST(SettingEntry, ListWithANonTextItemIsAnErrorAndStaysAsItWas) {
    XcodeProject project = with_app_settings("\t\t\t\tOTHER_LDFLAGS = (\n\t\t\t\t\t\"-lz\",\n\t\t\t\t\t{\n\t\t\t\t\t\ta = b;\n\t\t\t\t\t},\n\t\t\t\t);\n");
    const std::string before = project.write();
    EXPECT_THROW(project.add_flag("OTHER_LDFLAGS", "-ObjC", app), Error);
    EXPECT_EQ(project.write(), before);
}

// An entry that happens to be an object's id is a reference like any other: the written text
// names the object in a comment, exactly as a fresh read of that text does.
TEST(SettingEntry, EntryThatIsAnObjectIdIsNamedLikeOne) {
    XcodeProject edited = with_app_settings("\t\t\t\tOTHER_LDFLAGS = (\n\t\t\t\t\t\"-lz\",\n\t\t\t\t);\n");
    edited.add_flag("OTHER_LDFLAGS", uikit_ref_id, app);
    const std::string text = edited.write();
    EXPECT_NE(text.find(std::string(uikit_ref_id) + " /* UIKit.framework */,\n\t\t\t\t);"), std::string::npos);
    EXPECT_EQ(parsed(text).write(), text);
}

}  // namespace
}  // namespace sdkwire
