/*
 * Checks the path arithmetic that places a file in an Xcode project. The source root comes from
 * the project file's path and its project dir path, a file is then located relative to such a
 * root, and the location's folder becomes a search path entry. Each step is tested alone with
 * literal paths, so a fault in one doesn't show up in the others.
 */
#include "platform/xcodeproj/file_location.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/diagnostics/error.h"

namespace sdkwire {

// Gives gtest a readable form of a location in failure messages. It must stay outside the unnamed
// namespace, because argument-dependent lookup doesn't search there.
void PrintTo(const FileLocation& location, std::ostream* out) { *out << location.source_tree << " " << location.path; }

namespace {

// The base is the folder two levels above project.pbxproj. An absolute project dir path replaces
// it, and a relative one is appended with its ".." kept, giving /w/game/x/../ios. A bare
// project.pbxproj has no second level in its text, so the result is "..".
TEST(ProjectSourceRoot, HolderOfTheProjectFolderJoinedWithProjectDirPath) {
    const struct {
        const char* pbxproj;
        const char* project_dir_path;
        const char* root;
    } cases[] = {
        {"/w/game/x/game.xcodeproj/project.pbxproj", "", "/w/game/x"},
        {"/w/game/x/game.xcodeproj/project.pbxproj", "/w/game/native/engine/ios", "/w/game/native/engine/ios"},
        {"/w/game/x/game.xcodeproj/project.pbxproj", "../ios", "/w/game/x/../ios"},
        {"x/game.xcodeproj/project.pbxproj", "", "x"},
        {"game.xcodeproj/project.pbxproj", "", ""},
        {"game.xcodeproj/project.pbxproj", "ios", "ios"},
        {"project.pbxproj", "", ".."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(project_source_root(c.pbxproj, c.project_dir_path), c.root)
            << c.pbxproj << " + " << c.project_dir_path;
    }
}

TEST(LocateInSourceRoot, RelativeToTheSourceRootByTextAlone) {
    const struct {
        const char* file;
        const char* root;
        // Matters when one path is absolute and the other isn't, or when the root climbs above the
        // start. With root ".." in /w/game the root is /w, so ios/a.h becomes game/ios/a.h, a name
        // only the working folder supplies.
        const char* working_folder;
        FileLocation location;
    } cases[] = {
        {"/w/ios/sdklibs/Kit.framework", "/w/ios", "/cwd", {"SOURCE_ROOT", "sdklibs/Kit.framework"}},
        {"/w/ios/sdklibs/Kit.framework", "/w/ios/", "", {"SOURCE_ROOT", "sdklibs/Kit.framework"}},
        {"/w/ios//sdklibs/./Kit.framework", "/w/x/../ios", "", {"SOURCE_ROOT", "sdklibs/Kit.framework"}},
        // Outside the source root.
        {"/w/ios/sdklibs/libads.a", "/w/game/proj", "", {"SOURCE_ROOT", "../../ios/sdklibs/libads.a"}},
        {"/other/Kit.framework", "/w/ios", "", {"SOURCE_ROOT", "../../other/Kit.framework"}},
        // Both relative to the working folder.
        {"ios/sdklibs/a.h", "ios", "", {"SOURCE_ROOT", "sdklibs/a.h"}},
        {"ios/sdklibs/a.h", "", "", {"SOURCE_ROOT", "ios/sdklibs/a.h"}},
        {"ios/sdklibs/a.h", "proj", "", {"SOURCE_ROOT", "../ios/sdklibs/a.h"}},
        {"../ios/a.h", "../proj", "", {"SOURCE_ROOT", "../ios/a.h"}},
        {"ios/a.h", "..", "/w/game", {"SOURCE_ROOT", "game/ios/a.h"}},
        {"ios/a.h", "../x", "/w/game", {"SOURCE_ROOT", "../game/ios/a.h"}},
        // One absolute, one relative: the relative one is read against the working folder.
        {"/w/ios/sdklibs/a.h", "proj", "/w", {"SOURCE_ROOT", "../ios/sdklibs/a.h"}},
        {"ios/sdklibs/a.h", "/w/ios", "/w", {"SOURCE_ROOT", "sdklibs/a.h"}},
        {"ios/sdklibs/a.h", "/w/proj", "/w", {"SOURCE_ROOT", "../ios/sdklibs/a.h"}},
        // No relative path can be formed.
        {"/w/ios/sdklibs/a.h", "proj", "", {"<absolute>", "/w/ios/sdklibs/a.h"}},
        // The root itself.
        {"/w/ios", "/w/ios", "", {"SOURCE_ROOT", "."}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(locate_in_source_root(c.file, c.root, c.working_folder), c.location)
            << c.file << " from " << c.root << " in " << c.working_folder;
    }
}

// An absolute file can fall back to its own absolute path, but a relative one has no such form. In
// the second case the way back down from ../x needs the name of the working folder itself.
TEST(LocateInSourceRoot, RelativeFileThatNeedsAnUnknownWorkingFolderIsAnError) {
    const struct {
        const char* file;
        const char* root;
    } cases[] = {
        {"ios/a.h", "/w/ios"},
        {"ios/a.h", "../x"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(locate_in_source_root(c.file, c.root, ""), Error) << c.file << " from " << c.root;
    }
}

// The entry is the file's parent folder, with $(PROJECT_DIR) standing for the source root. A file
// directly in the root gives the variable without a trailing slash. A folder with a space is
// wrapped in quotes, since Xcode splits search paths at spaces.
TEST(SearchPathEntry, FolderOfTheFileInItsTree) {
    const struct {
        FileLocation location;
        const char* entry;
    } cases[] = {
        {{"SOURCE_ROOT", "sdklibs/Kit.framework"}, "$(PROJECT_DIR)/sdklibs"},
        {{"SOURCE_ROOT", "sdklibs/A.xcframework/ios-arm64/A.framework"},
         "$(PROJECT_DIR)/sdklibs/A.xcframework/ios-arm64"},
        {{"SOURCE_ROOT", "Kit.framework"}, "$(PROJECT_DIR)"},
        {{"SOURCE_ROOT", "../ios/sdklibs/libads.a"}, "$(PROJECT_DIR)/../ios/sdklibs"},
        {{"SOURCE_ROOT", "my libs/libads.a"}, "\"$(PROJECT_DIR)/my libs\""},
        {{"<absolute>", "/w/ios/sdklibs/libads.a"}, "/w/ios/sdklibs"},
    };
    for (const auto& c : cases) EXPECT_EQ(search_path_entry(c.location), c.entry) << c.location.path;
    // Locations relative to the SDK or to a group yield no entry at all, so callers must handle
    // nullopt.
    EXPECT_EQ(search_path_entry({"SDKROOT", "System/Library/Frameworks/UIKit.framework"}), std::nullopt);
    EXPECT_EQ(search_path_entry({"<group>", "Kit.framework"}), std::nullopt);
}

}  // namespace
}  // namespace sdkwire
