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

XcodeProject small(std::string_view app_settings = "") {
    return XcodeProject::parse(small_project("/w/game/native/engine/ios", app_settings), pbxproj_path,
                               "game.xcodeproj");
}

XcodeProject reparsed(const XcodeProject& project) {
    return XcodeProject::parse(project.write(), pbxproj_path, "game.xcodeproj");
}

TEST(RemoveFileById, TakesTheFileOutOfThatTargetsBuildOnly) {
    XcodeProject edited = small();
    const ObjectId group = edited.add_group("sdklibs");
    const std::string staging = "/w/game/native/engine/ios/sdklibs";
    const ObjectId sessions = edited.add_file(staging + "/FirebaseSessions.framework", app, group, embedded());
    const ObjectId kept = edited.add_file(staging + "/Kept.framework", app, group, embedded());
    edited.add_file(staging + "/FirebaseSessions.framework", "game-tests", group);

    const auto build_files = [](const XcodeProject& project, const ObjectId& reference) {
        std::vector<std::string> found;
        for (const std::string_view target : {app_target_id, other_target_id})
            for (const auto& phase : project.list_field(std::string(target), "buildPhases"))
                for (const auto& build_file : project.list_field(phase, "files"))
                    if (project.text_field(build_file, "fileRef") == reference) found.push_back(build_file);
        return found;
    };
    const auto before = build_files(edited, sessions);
    ASSERT_EQ(before.size(), 3u);  // linked and embedded in the app, linked in the tests

    edited.remove_file_by_id(sessions, app);
    const XcodeProject project = reparsed(edited);
    const auto after = build_files(project, sessions);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after.front(), before.back());
    EXPECT_FALSE(project.has_object(before[0]));
    EXPECT_FALSE(project.has_object(before[1]));
    EXPECT_EQ(project.text_field(sessions, "path"), "sdklibs/FirebaseSessions.framework");
    EXPECT_EQ(project.list_field(group, "children"), (List{sessions, kept}));
    EXPECT_EQ(build_files(project, kept).size(), 2u);
}

TEST(RemoveFileById, AFileTheTargetDoesNotBuildChangesNothing) {
    XcodeProject project = small();
    const std::string before = project.write();
    project.remove_file_by_id("A50000000000000000000002", app);  // the product, built by no phase
    project.remove_file_by_id("000000000000000000000000", app);  // no such object
    project.remove_file_by_id(std::string(uikit_ref_id), "game-tests");
    EXPECT_EQ(project.write(), before);
    EXPECT_THROW(project.remove_file_by_id(std::string(uikit_ref_id), "no-such-target"), Error);

    project.remove_file_by_id(std::string(uikit_ref_id), app);
    EXPECT_TRUE(project.list_field(std::string(app_frameworks_phase_id), "files").empty());
    EXPECT_FALSE(project.has_object(std::string(uikit_build_file_id)));
    EXPECT_TRUE(project.has_object(std::string(uikit_ref_id)));
}

}  // namespace
}  // namespace sdkwire
