#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/xcodeproj/test_project.h"
#include "platform/xcodeproj/xcode_project.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

using namespace sdkwire::testing;

constexpr const char* pbxproj_path = "/w/game/proj/game.xcodeproj/project.pbxproj";
constexpr const char* engine_ios = "/w/game/native/engine/ios";
const std::string staging = std::string(engine_ios) + "/sdklibs";
constexpr const char* app = "game-mobile";
constexpr const char* tests_target = "game-tests";

XcodeProject small(const char* project_dir_path = engine_ios, std::string_view app_settings = "") {
    return XcodeProject::parse(small_project(project_dir_path, app_settings), pbxproj_path, "game.xcodeproj");
}

// The project as the written file reads back.
XcodeProject reparsed(const XcodeProject& project) {
    return XcodeProject::parse(project.write(), pbxproj_path, "game.xcodeproj");
}

bool contains(const std::vector<std::string>& items, std::string_view item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

// The isa of an object, as the written file shows it.
std::string isa_of(const std::string& text, const std::string& id) {
    const auto start = text.find("\n\t\t" + id + " ");
    if (start == std::string::npos) return {};
    const auto isa = text.find("isa = ", start);
    return text.substr(isa + 6, text.find(';', isa) - isa - 6);
}

// The target's build phases of that isa (and name, when given).
std::vector<std::string> phases(const XcodeProject& project, std::string_view target_id, std::string_view isa,
                                std::string_view name = {}) {
    const std::string text = project.write();
    std::vector<std::string> found;
    for (const auto& phase : project.list_field(std::string(target_id), "buildPhases"))
        if (isa_of(text, phase) == isa && (name.empty() || project.text_field(phase, "name") == name))
            found.push_back(phase);
    return found;
}

// The build files of the phase that build the reference.
std::vector<std::string> build_files_of(const XcodeProject& project, const std::string& phase,
                                        const std::string& reference) {
    std::vector<std::string> found;
    for (const auto& build_file : project.list_field(phase, "files"))
        if (project.text_field(build_file, "fileRef") == reference) found.push_back(build_file);
    return found;
}

// How many build files of that reference the target's phases of that isa hold in all.
std::size_t built_in(const XcodeProject& project, std::string_view target_id, std::string_view isa,
                     const std::string& reference, std::string_view name = {}) {
    std::size_t count = 0;
    for (const auto& phase : phases(project, target_id, isa, name))
        count += build_files_of(project, phase, reference).size();
    return count;
}

// The written line of an object.
std::string written_line(const std::string& text, const std::string& id) {
    const auto start = text.find("\n\t\t" + id + " ");
    if (start == std::string::npos) return {};
    return text.substr(start + 1, text.find('\n', start + 1) - start - 1);
}

std::vector<std::string> configurations(const XcodeProject& project, std::string_view target_id) {
    return project.list_field(project.text_field(std::string(target_id), "buildConfigurationList"),
                              "buildConfigurations");
}

TEST(AddFile, EachKindGetsItsTypeAndPhase) {
    const struct {
        const char* name;
        const char* type;
        const char* phase;  // empty: built in no phase
    } cases[] = {
        {"Kit.framework", "wrapper.framework", "PBXFrameworksBuildPhase"},
        {"Ads.xcframework", "wrapper.xcframework", "PBXFrameworksBuildPhase"},
        {"libads.a", "archive.ar", "PBXFrameworksBuildPhase"},
        {"libc++.tbd", "sourcecode.text-based-dylib-definition", "PBXFrameworksBuildPhase"},
        {"Res.bundle", "wrapper.plug-in", "PBXResourcesBuildPhase"},
        {"GoogleService-Info.plist", "text.plist.xml", "PBXResourcesBuildPhase"},
        {"GoogleService-Info.plist.bak", "file", "PBXResourcesBuildPhase"},
        {"Bridge.swift", "sourcecode.swift", "PBXSourcesBuildPhase"},
        {"Bridge.m", "sourcecode.c.objc", "PBXSourcesBuildPhase"},
        {"Bridge.mm", "sourcecode.cpp.objcpp", "PBXSourcesBuildPhase"},
        {"bridge.c", "sourcecode.c.c", "PBXSourcesBuildPhase"},
        {"bridge.cpp", "sourcecode.cpp.cpp", "PBXSourcesBuildPhase"},
        {"Bridge.h", "sourcecode.c.h", ""},
    };
    const char* all_phases[] = {"PBXFrameworksBuildPhase", "PBXResourcesBuildPhase", "PBXSourcesBuildPhase",
                                "PBXCopyFilesBuildPhase"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XcodeProject edited = small();
        const ObjectId group = edited.add_group("sdklibs");
        const ObjectId added = edited.add_file(staging + "/" + c.name, app, group);
        const XcodeProject project = reparsed(edited);

        EXPECT_EQ(isa_of(project.write(), added), "PBXFileReference");
        EXPECT_EQ(project.text_field(added, "lastKnownFileType"), c.type);
        EXPECT_EQ(project.text_field(added, "name"), c.name);
        EXPECT_EQ(project.text_field(added, "path"), std::string("sdklibs/") + c.name);
        EXPECT_EQ(project.text_field(added, "sourceTree"), "SOURCE_ROOT");
        EXPECT_EQ(project.list_field(group, "children"), std::vector<std::string>{added});
        for (const char* phase : all_phases)
            EXPECT_EQ(built_in(project, app_target_id, phase, added), std::string_view(c.phase) == phase ? 1u : 0u)
                << phase;
        EXPECT_EQ(phases(project, app_target_id, "PBXSourcesBuildPhase").size(), 1u);
        EXPECT_EQ(phases(project, app_target_id, "PBXFrameworksBuildPhase").size(), 1u);
    }
}

TEST(AddFile, MissingPhaseIsCreatedOnceAtTheEnd) {
    XcodeProject edited = small();
    const ObjectId group = edited.add_group("sdklibs");
    const ObjectId first = edited.add_file(staging + "/A.bundle", app, group);
    const ObjectId second = edited.add_file(staging + "/B.bundle", app, group);
    const XcodeProject project = reparsed(edited);

    const auto build_phases = project.list_field(std::string(app_target_id), "buildPhases");
    ASSERT_EQ(build_phases.size(), 3u);
    const std::string& resources = build_phases.back();
    EXPECT_EQ(isa_of(project.write(), resources), "PBXResourcesBuildPhase");
    EXPECT_EQ(project.text_field(resources, "buildActionMask"), "2147483647");
    EXPECT_EQ(project.text_field(resources, "runOnlyForDeploymentPostprocessing"), "0");
    const auto files = project.list_field(resources, "files");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(project.text_field(files[0], "fileRef"), first);
    EXPECT_EQ(project.text_field(files[1], "fileRef"), second);
    // The target without phases gets its first one.
    EXPECT_TRUE(project.list_field(std::string(other_target_id), "buildPhases").empty());
}

TEST(AddFile, EmbeddedFrameworkIsLinkedAndCopiedCodeSigned) {
    XcodeProject edited = small();
    const ObjectId group = edited.add_group("sdklibs");
    const AddFileOptions embed = embedded();
    const ObjectId kit = edited.add_file(staging + "/Kit.framework", app, group, embed);
    const ObjectId ads = edited.add_file(staging + "/Ads.xcframework", app, group, embed);
    const ObjectId plain = edited.add_file(staging + "/Plain.framework", app, group);
    const std::string text = edited.write();
    const XcodeProject project = reparsed(edited);

    const auto embed_phases = phases(project, app_target_id, "PBXCopyFilesBuildPhase");
    ASSERT_EQ(embed_phases.size(), 1u);
    const std::string& embed_phase = embed_phases.front();
    EXPECT_EQ(project.text_field(embed_phase, "name"), "Embed Frameworks");
    EXPECT_EQ(project.text_field(embed_phase, "dstSubfolderSpec"), "10");
    EXPECT_EQ(project.text_field(embed_phase, "dstPath"), "");
    EXPECT_EQ(project.text_field(embed_phase, "buildActionMask"), "2147483647");
    EXPECT_EQ(project.text_field(embed_phase, "runOnlyForDeploymentPostprocessing"), "0");
    EXPECT_NE(text.find("\t\t\tdstPath = \"\";\n"), std::string::npos);

    for (const ObjectId& reference : {kit, ads}) {
        EXPECT_EQ(built_in(project, app_target_id, "PBXFrameworksBuildPhase", reference), 1u);
        const auto copies = build_files_of(project, embed_phase, reference);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_TRUE(written_line(text, copies.front())
                        .ends_with("; settings = {ATTRIBUTES = (CodeSignOnCopy, RemoveHeadersOnCopy, ); }; };"))
            << written_line(text, copies.front());
        const auto links =
            build_files_of(project, phases(project, app_target_id, "PBXFrameworksBuildPhase").front(), reference);
        EXPECT_EQ(written_line(text, links.front()).find("settings"), std::string::npos);
    }
    EXPECT_EQ(built_in(project, app_target_id, "PBXFrameworksBuildPhase", plain), 1u);
    EXPECT_TRUE(build_files_of(project, embed_phase, plain).empty());
}

TEST(AddFile, SystemLibraryKeepsItsTreeAndPathAndCanBeWeak) {
    XcodeProject edited = small();
    const ObjectId group = edited.get_or_create_group("Frameworks");
    const ObjectId replay =
        edited.add_file("System/Library/Frameworks/ReplayKit.framework", app, group, in_tree("SDKROOT", true));
    const ObjectId resolv = edited.add_file("System/Library/Frameworks/libresolv.tbd", app, group, in_tree("SDKROOT"));
    const std::string text = edited.write();
    const XcodeProject project = reparsed(edited);

    EXPECT_EQ(project.text_field(replay, "path"), "System/Library/Frameworks/ReplayKit.framework");
    EXPECT_EQ(project.text_field(replay, "sourceTree"), "SDKROOT");
    EXPECT_EQ(project.text_field(replay, "name"), "ReplayKit.framework");
    EXPECT_EQ(project.text_field(resolv, "lastKnownFileType"), "sourcecode.text-based-dylib-definition");
    EXPECT_TRUE(contains(project.list_field(std::string(frameworks_group_id), "children"), replay));

    const std::string frameworks(app_frameworks_phase_id);
    const auto weak_link = build_files_of(project, frameworks, replay);
    ASSERT_EQ(weak_link.size(), 1u);
    EXPECT_TRUE(written_line(text, weak_link.front()).ends_with("; settings = {ATTRIBUTES = (Weak, ); }; };"))
        << written_line(text, weak_link.front());
    EXPECT_EQ(written_line(text, build_files_of(project, frameworks, resolv).front()).find("settings"),
              std::string::npos);
    EXPECT_TRUE(phases(project, app_target_id, "PBXCopyFilesBuildPhase").empty());
    // The build finds the platform SDK's libraries without a search path.
    for (const auto& configuration : configurations(project, app_target_id))
        EXPECT_FALSE(project.read_setting(configuration, "FRAMEWORK_SEARCH_PATHS").has_value());
}

TEST(AddFile, SearchPathsKeepInheritedFirstAndNeverRepeat) {
    const std::string entry = "$(PROJECT_DIR)/sdklibs";
    using List = std::vector<std::string>;
    const struct {
        const char* settings;
        SettingValue expected;
    } cases[] = {
        {"", List{"$(inherited)", entry}},
        {"\t\t\t\tFRAMEWORK_SEARCH_PATHS = (\n\t\t\t\t\t\"$(inherited)\",\n\t\t\t\t\t/opt/fw,\n\t\t\t\t);\n",
         List{"$(inherited)", "/opt/fw", entry}},
        {"\t\t\t\tFRAMEWORK_SEARCH_PATHS = (\n\t\t\t\t\t\"$(PROJECT_DIR)/sdklibs\",\n\t\t\t\t);\n", List{entry}},
        {"\t\t\t\tFRAMEWORK_SEARCH_PATHS = \"$(inherited)\";\n", List{"$(inherited)", entry}},
        {"\t\t\t\tFRAMEWORK_SEARCH_PATHS = \"$(inherited) $(PROJECT_DIR)/sdklibs\";\n",
         std::string("$(inherited) $(PROJECT_DIR)/sdklibs")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        XcodeProject edited = small(engine_ios, c.settings);
        const ObjectId group = edited.add_group("sdklibs");
        edited.add_file(staging + "/A.framework", app, group, embedded());
        edited.add_file(staging + "/B.framework", app, group);
        const XcodeProject project = reparsed(edited);
        const auto app_configurations = configurations(project, app_target_id);
        ASSERT_EQ(app_configurations.size(), 2u);
        for (const auto& configuration : app_configurations) {
            EXPECT_EQ(project.read_setting(configuration, "FRAMEWORK_SEARCH_PATHS"), c.expected);
            EXPECT_FALSE(project.read_setting(configuration, "LIBRARY_SEARCH_PATHS").has_value());
        }
        EXPECT_FALSE(project.read_setting(std::string(other_debug_id), "FRAMEWORK_SEARCH_PATHS").has_value());
    }
}

TEST(AddFile, SearchPathNamesTheFoldersOfFrameworksAndLibraries) {
    XcodeProject edited = small();
    const ObjectId group = edited.add_group("sdklibs");
    edited.add_file(staging + "/Ads.xcframework", app, group);
    edited.add_file(staging + "/Ads.xcframework/ios-arm64/Ads.framework", app, group);
    edited.add_file(staging + "/libs/libads.a", app, group);
    edited.add_file(staging + "/libs/libmore.a", app, group);
    edited.add_file(staging + "/Bridge.swift", app, group);
    const XcodeProject project = reparsed(edited);
    using List = std::vector<std::string>;
    for (const auto& configuration : configurations(project, app_target_id)) {
        EXPECT_EQ(project.read_setting(configuration, "FRAMEWORK_SEARCH_PATHS"),
                  SettingValue(List{"$(inherited)", "$(PROJECT_DIR)/sdklibs/Ads.xcframework/ios-arm64"}));
        EXPECT_EQ(project.read_setting(configuration, "LIBRARY_SEARCH_PATHS"),
                  SettingValue(List{"$(inherited)", "$(PROJECT_DIR)/sdklibs/libs"}));
    }
}

TEST(AddFile, PathIsRelativeToTheProjectsSourceRoot) {
    const struct {
        const char* project_dir_path;  // null: the project has none
        const char* file;
        const char* path;
        const char* search_path;
    } cases[] = {
        {engine_ios, "/w/game/native/engine/ios/sdklibs/Kit.framework", "sdklibs/Kit.framework",
         "$(PROJECT_DIR)/sdklibs"},
        {engine_ios, "/w/game/native/engine/ios/./sdklibs//Kit.framework/", "sdklibs/Kit.framework",
         "$(PROJECT_DIR)/sdklibs"},
        {nullptr, "/w/game/native/engine/ios/sdklibs/Kit.framework", "../native/engine/ios/sdklibs/Kit.framework",
         "$(PROJECT_DIR)/../native/engine/ios/sdklibs"},
        {"", "/w/game/proj/sdklibs/Kit.framework", "sdklibs/Kit.framework", "$(PROJECT_DIR)/sdklibs"},
        {"../native/engine/ios", "/w/game/native/engine/ios/sdklibs/Kit.framework", "sdklibs/Kit.framework",
         "$(PROJECT_DIR)/sdklibs"},
        {engine_ios, "/w/shared/Kit.framework", "../../../../shared/Kit.framework",
         "$(PROJECT_DIR)/../../../../shared"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        XcodeProject edited = small(c.project_dir_path);
        const ObjectId group = edited.add_group("sdklibs");
        const ObjectId added = edited.add_file(c.file, app, group);
        const XcodeProject project = reparsed(edited);
        EXPECT_EQ(project.text_field(added, "sourceTree"), "SOURCE_ROOT");
        EXPECT_EQ(project.text_field(added, "path"), c.path);
        EXPECT_EQ(project.text_field(added, "name"), "Kit.framework");
        EXPECT_EQ(project.read_setting(std::string(app_debug_id), "FRAMEWORK_SEARCH_PATHS"),
                  SettingValue(std::vector<std::string>{"$(inherited)", c.search_path}));
    }
}

TEST(AddFile, NotForcedReusesTheReferenceAndItsBuildFiles) {
    XcodeProject edited = small();
    const ObjectId group = edited.add_group("sdklibs");
    const std::string frameworks(app_frameworks_phase_id);

    // A reference the project already holds, with the same path and tree: not moved, not doubled.
    const ObjectId uikit = edited.add_file("System/Library/Frameworks/UIKit.framework", app, group, in_tree("SDKROOT"));
    EXPECT_EQ(uikit, uikit_ref_id);
    EXPECT_EQ(edited.list_field(frameworks, "files"), std::vector<std::string>{std::string(uikit_build_file_id)});
    EXPECT_TRUE(edited.list_field(group, "children").empty());

    const ObjectId kit = edited.add_file(staging + "/Kit.framework", app, group);
    EXPECT_EQ(edited.add_file(staging + "/Kit.framework", app, group), kit);
    // Asked again with embed: copied now, still linked once.
    EXPECT_EQ(edited.add_file(staging + "/Kit.framework", app, group, embedded()), kit);
    EXPECT_EQ(edited.add_file(staging + "/Kit.framework", app, group, embedded()), kit);
    // Another target builds the same reference with build files of its own.
    EXPECT_EQ(edited.add_file(staging + "/Kit.framework", tests_target, group), kit);
    // The same path in another tree is another file.
    const ObjectId elsewhere = edited.add_file("sdklibs/Kit.framework", app, group, in_tree("<group>"));
    EXPECT_NE(elsewhere, kit);

    const XcodeProject project = reparsed(edited);
    EXPECT_EQ(project.list_field(group, "children"), (std::vector<std::string>{kit, elsewhere}));
    EXPECT_EQ(built_in(project, app_target_id, "PBXFrameworksBuildPhase", kit), 1u);
    EXPECT_EQ(built_in(project, app_target_id, "PBXCopyFilesBuildPhase", kit), 1u);
    EXPECT_EQ(built_in(project, other_target_id, "PBXFrameworksBuildPhase", kit), 1u);
    EXPECT_EQ(project.read_setting(std::string(other_debug_id), "FRAMEWORK_SEARCH_PATHS"),
              SettingValue(std::vector<std::string>{"$(inherited)", "$(PROJECT_DIR)/sdklibs"}));
}

TEST(AddFile, ForcedMakesAnotherReference) {
    XcodeProject edited = small();
    const ObjectId group = edited.add_group("sdklibs");
    const ObjectId first = edited.add_file(staging + "/Kit.framework", app, group);
    const ObjectId second = edited.add_file(staging + "/Kit.framework", app, group, forced());
    EXPECT_NE(first, second);
    const XcodeProject project = reparsed(edited);
    EXPECT_EQ(project.list_field(group, "children"), (std::vector<std::string>{first, second}));
    EXPECT_EQ(project.text_field(second, "path"), "sdklibs/Kit.framework");
    EXPECT_EQ(built_in(project, app_target_id, "PBXFrameworksBuildPhase", second), 1u);
}

TEST(AddFile, SameEditsGiveTheSameFile) {
    const auto edit = [] {
        XcodeProject project = small();
        const ObjectId group = project.add_group("sdklibs");
        project.add_file(staging + "/Kit.framework", app, group, embedded());
        project.add_file(staging + "/Res.bundle", app, group);
        project.add_file(staging + "/libads.a", tests_target, group);
        return project.write();
    };
    EXPECT_EQ(edit(), edit());
}

TEST(AddFile, UnknownTargetOrGroupIsAnErrorAndChangesNothing) {
    XcodeProject project = small();
    const ObjectId group = project.add_group("sdklibs");
    const std::string before = project.write();
    EXPECT_THROW(project.add_file(staging + "/Kit.framework", "no-such-target", group), Error);
    EXPECT_THROW(project.add_file(staging + "/Kit.framework", app, "0000000000000000000000FF"), Error);
    EXPECT_EQ(project.write(), before);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AddFile, XcodeWrittenProjectOnlyGainsLines) {
    if (testing::corpus_folder().empty()) GTEST_SKIP() << "the shared corpus (../shared/corpus) is absent";
    const std::string original = testing::read_whole_file(testing::corpus_folder() /
                                                          "pbxproj/whisper.cpp__whisper.objc-ov56-xcframework.pbxproj");
    const std::string path = "/w/whisper.objc.xcodeproj/project.pbxproj";
    XcodeProject edited = XcodeProject::parse(original, path, "whisper.objc.xcodeproj");
    const ObjectId group = edited.add_group("sdklibs");
    const ObjectId kit = edited.add_file("/w/sdklibs/Kit.framework", "whisper.objc", group, embedded());
    edited.add_file("/w/sdklibs/libads.a", "whisper.objc", group);
    const std::string written = edited.write();
    const XcodeProject project = XcodeProject::parse(written, path, "whisper.objc.xcodeproj");

    // Its own Frameworks and Embed Frameworks phases take the new build files.
    const std::string target = "18627C7529052BDF00BD2A04";
    EXPECT_EQ(phases(project, target, "PBXFrameworksBuildPhase"), std::vector<std::string>{"18627C7329052BDF00BD2A04"});
    EXPECT_EQ(phases(project, target, "PBXCopyFilesBuildPhase", "Embed Frameworks"),
              std::vector<std::string>{"DDE360A12D87EA8C004EA223"});
    EXPECT_EQ(build_files_of(project, "DDE360A12D87EA8C004EA223", kit).size(), 1u);
    EXPECT_EQ(project.text_field(kit, "path"), "sdklibs/Kit.framework");

    // Every line of the file is still there, in its order.
    const auto before = lines_of(original);
    const auto after = lines_of(written);
    std::size_t next = 0;
    for (const std::string& line : after)
        if (next < before.size() && line == before[next]) ++next;
    EXPECT_EQ(next, before.size()) << "lost or changed: " << before[std::min(next, before.size() - 1)];
}

}  // namespace
}  // namespace sdkwire
