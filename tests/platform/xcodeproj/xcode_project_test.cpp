/*
 * Checks XcodeProject from the outside: a project text is parsed, edited by group, search path,
 * target or setting, and then read back through field queries or the written text. Nearly every
 * test starts from the same fixture, names its objects by their 24-digit ids and compares exact
 * values, so the ids here and the fixture text must change together. The last tests go through a
 * disk held in memory instead of a text passed to parse. Several checks rest on an unedited
 * project being written back exactly as it was read.
 */
#include "platform/xcodeproj/xcode_project.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/xcodeproj/fixture.h"
#include "support/memory_disk.h"

namespace sdkwire {
namespace {

const std::string fixture_path = "/w/game.xcodeproj/project.pbxproj";

// Parses anew on each call, so a test can edit its project without affecting another's, and two
// calls give two equal, independent projects.
XcodeProject fixture() { return XcodeProject::parse(testing::fixture_project, fixture_path, "game.xcodeproj"); }

using Texts = std::vector<std::string>;

// The first line of the written text that holds `needle`, for checks of exact layout.
std::string line_with(const std::string& text, std::string_view needle) {
    const auto at = text.find(needle);
    if (at == std::string::npos) return {};
    // When the needle is on the first line, rfind gives npos, and npos + 1 wraps to 0, the start
    // of the text.
    const auto start = text.rfind('\n', at) + 1;
    // On a last line without a line break, find gives npos; the count is then larger than what is
    // left, and substr stops at the end of the text.
    return text.substr(start, text.find('\n', at) - start);
}

// The tests that expect no change compare write() with the fixture text, so they mean something
// only while this one holds.
TEST(XcodeProjectFixture, ComesBackUnchanged) { EXPECT_EQ(fixture().write(), testing::fixture_project); }

TEST(RemoveGroupByName, RemovesTheGroupWithEverythingRegisteredUnderIt) {
    XcodeProject project = fixture();
    project.remove_group_by_name("sdklibs");

    // The group, its subgroup, their references (the localized one inside the variant group too)
    // and every build file of them, in every phase of both targets.
    for (const char* gone : {"A00000000000000000000002", "A00000000000000000000003", "F00000000000000000000001",
                             "F00000000000000000000002", "F00000000000000000000003", "F00000000000000000000005",
                             "F00000000000000000000006", "B00000000000000000000001", "B00000000000000000000002",
                             "B00000000000000000000003", "B00000000000000000000005", "B00000000000000000000006"})
        EXPECT_FALSE(project.has_object(gone)) << gone;
    // A reference of the same name elsewhere, and everything outside the group, stay.
    for (const char* kept : {"F00000000000000000000008", "F00000000000000000000004", "B00000000000000000000004",
                             "A00000000000000000000004", "D00000000000000000000005"})
        EXPECT_TRUE(project.has_object(kept)) << kept;

    // The children that stay keep their order. The last is a file reference lying directly in the
    // main group, which shares its name with a removed one and must not go with it.
    EXPECT_EQ(project.list_field("A00000000000000000000001", "children"),
              (Texts{"A00000000000000000000004", "A00000000000000000000005", "F00000000000000000000008"}));
    EXPECT_EQ(project.list_field("D00000000000000000000001", "files"), Texts{"B00000000000000000000004"});
    // list_field gives an empty list for an absent object too, so it is the has_object check on
    // D00000000000000000000005 above that shows an emptied phase staying in the project.
    for (const char* phase : {"D00000000000000000000002", "D00000000000000000000003", "D00000000000000000000004",
                              "D00000000000000000000005"})
        EXPECT_EQ(project.list_field(phase, "files"), Texts{}) << phase;

    const std::string written = project.write();
    // The search is for the end of a comment beside an id, not for the bare name, because the
    // fixture's search paths hold "sdklibs" as well.
    EXPECT_EQ(written.find("sdklibs */"), std::string::npos);
    // Parsing the edited text and writing it again must give the same text, so an edit leaves
    // nothing that a later run would lay out differently.
    EXPECT_EQ(XcodeProject::parse(written, fixture_path, "game.xcodeproj").write(), written);
}

TEST(RemoveGroupByName, MatchesAGroupWithoutNameByItsPath) {
    XcodeProject project = fixture();
    project.remove_group_by_name("inner");
    EXPECT_FALSE(project.has_object("A00000000000000000000003"));
    EXPECT_FALSE(project.has_object("B00000000000000000000003"));
    EXPECT_TRUE(project.has_object("F00000000000000000000001"));
    // The enclosing group loses only the entry of its subgroup; its own two file references stay,
    // in order.
    EXPECT_EQ(project.list_field("A00000000000000000000002", "children"),
              (Texts{"F00000000000000000000001", "F00000000000000000000002"}));
}

// A name that matches no group is not an error: the call returns normally and the text stays the
// same to the byte.
TEST(RemoveGroupByName, ChangesNothingWhenNoGroupHasTheName) {
    XcodeProject project = fixture();
    project.remove_group_by_name("absent");
    project.remove_group_by_name("Foo.framework");  // a file reference, not a group
    EXPECT_EQ(project.write(), testing::fixture_project);
}

TEST(RemoveSearchPath, RemovesTheValueFromTargetConfigurationsOnly) {
    XcodeProject project = fixture();
    project.remove_library_search_path("$(PROJECT_DIR)/sdklibs");
    project.remove_framework_search_path("$(PROJECT_DIR)/sdklibs");

    // An empty optional means that the setting is gone. Otherwise the form counts as well as the
    // content: a list cut down to one element is still expected as a list, not as a text.
    const struct {
        const char* configuration;
        const char* setting;
        std::optional<SettingValue> value;
    } cases[] = {
        // A list loses the element equal to the value; a longer path stays.
        {"C10000000000000000000001", "LIBRARY_SEARCH_PATHS", Texts{"$(inherited)", "$(PROJECT_DIR)/sdklibs/more"}},
        {"C10000000000000000000001", "FRAMEWORK_SEARCH_PATHS", Texts{"$(inherited)"}},
        // A text loses that part with the white space before it; the rest keeps its form.
        {"C10000000000000000000002", "LIBRARY_SEARCH_PATHS",
         std::string("$(inherited)  \"$(PROJECT_DIR)/my libs\" $(PROJECT_DIR)/sdklibs2")},
        // A text that is the value alone: the setting goes.
        {"C10000000000000000000002", "FRAMEWORK_SEARCH_PATHS", std::nullopt},
        // A leading part takes the white space after it.
        {"C10000000000000000000003", "LIBRARY_SEARCH_PATHS", std::string("$(inherited)")},
        // The project's own configurations are not a target's.
        {"C10000000000000000000005", "LIBRARY_SEARCH_PATHS", std::string("$(PROJECT_DIR)/sdklibs")},
    };
    // Both removals have run by now, so each case sees a setting after the library and the
    // framework call alike.
    for (const auto& c : cases)
        EXPECT_EQ(project.read_setting(c.configuration, c.setting), c.value) << c.configuration << " " << c.setting;
}

TEST(RemoveSearchPath, FindsAValueThatStandsOnlyInsideLongerTexts) {
    XcodeProject project = fixture();
    project.remove_library_search_path("$(PROJECT_DIR)/sdklibs2");
    // Only the last part goes, with the single space before it. The two spaces and the tab between
    // the earlier parts survive, and so does sdklibs, although it is the beginning of the removed
    // value.
    EXPECT_EQ(project.read_setting("C10000000000000000000002", "LIBRARY_SEARCH_PATHS"),
              SettingValue(std::string("$(inherited)  \"$(PROJECT_DIR)/my libs\"\t$(PROJECT_DIR)/sdklibs")));
}

TEST(RemoveSearchPath, ChangesNothingWhereTheValueStandsNowhere) {
    XcodeProject project = fixture();
    project.remove_library_search_path("$(PROJECT_DIR)/elsewhere");
    project.remove_framework_search_path("$(PROJECT_DIR)/sdklibs/more");  // a library path only
    // Quotes hold a path with a blank together as one part, so a value ending at that blank
    // matches nothing.
    project.remove_library_search_path("\"$(PROJECT_DIR)/my");            // part of a quoted path
    // An empty value must match no part and leave every setting alone.
    project.remove_library_search_path("");
    EXPECT_EQ(project.write(), testing::fixture_project);
}

TEST(FindTargetByName, FindsTargetsOfTheProjectByExactName) {
    const XcodeProject project = fixture();
    EXPECT_EQ(project.find_target_by_name("game-mobile"), "E00000000000000000000001");
    EXPECT_EQ(project.find_target_by_name("game-extra"), "E00000000000000000000002");
    // In turn a mere beginning of a name, another letter case, an empty name and a longer name:
    // none may match, and the answer is an empty optional, not an exception.
    for (const char* name : {"game", "Game-mobile", "", "game-mobile.app"})
        EXPECT_EQ(project.find_target_by_name(name), std::nullopt) << name;
}

TEST(AddGroup, AppendsAnEmptyGroupToTheMainGroupAsXcodeWritesIt) {
    XcodeProject project = fixture();
    project.remove_group_by_name("sdklibs");
    const ObjectId group = project.add_group("sdklibs");

    // Ids are 24 upper-case hexadecimal digits, the form of the fixture's own ids. A wrong length
    // ends the test here, since the later checks search the text for this id.
    ASSERT_EQ(group.size(), 24u);
    EXPECT_EQ(group.find_first_not_of("0123456789ABCDEF"), std::string::npos) << group;
    EXPECT_EQ(project.list_field("A00000000000000000000001", "children").back(), group);
    const std::string written = project.write();
    // Pins the whole object: tabs, key order, an empty children list spread over two lines, and
    // quotes around <group> but not around the plain name.
    EXPECT_NE(written.find("\t\t" + group +
                           " /* sdklibs */ = {\n\t\t\tisa = PBXGroup;\n\t\t\tchildren = (\n\t\t\t);\n"
                           "\t\t\tname = sdklibs;\n\t\t\tsourceTree = \"<group>\";\n\t\t};\n"),
              std::string::npos)
        << written;
    // The comma picks out the entry in the main group's children list; in the object's own
    // definition the comment is followed by " = {" instead.
    EXPECT_EQ(line_with(written, group + " /* sdklibs */,"), "\t\t\t\t" + group + " /* sdklibs */,");
}

// Ids are repeatable, not random: equal projects given the same calls yield the same ids, so a
// repeated run writes the same file. A second group of the same name still gets an id of its own.
TEST(AddGroup, GivesTheSameIdsOnEveryRunAndNewOnesWithinARun) {
    XcodeProject first = fixture();
    XcodeProject second = fixture();
    const ObjectId a = first.add_group("sdklibs");
    const ObjectId b = first.add_group("sdklibs");
    EXPECT_NE(a, b);
    EXPECT_EQ(second.add_group("sdklibs"), a);
    EXPECT_EQ(second.add_group("sdklibs"), b);
    EXPECT_EQ(first.write(), second.write());
    // Both projects are equal up to here and each adds its third group, so only the name can make
    // these two ids differ.
    EXPECT_NE(first.add_group("other"), second.add_group("sdklibs"));
}

TEST(GetOrCreateGroup, FindsTheMainGroupsChildOrMakesItOnce) {
    XcodeProject project = fixture();
    EXPECT_EQ(project.get_or_create_group("Frameworks"), "A00000000000000000000004");
    EXPECT_EQ(project.get_or_create_group("sdklibs"), "A00000000000000000000002");
    const ObjectId made = project.get_or_create_group("inner");  // "inner" is deeper, not in the main group
    EXPECT_NE(made, "A00000000000000000000003");
    EXPECT_EQ(project.get_or_create_group("inner"), made);
    // The main group starts with four children. "Frameworks" and "sdklibs" were found among them
    // and "inner" was added once, which makes five; a repeated creation would make six.
    EXPECT_EQ(project.list_field("A00000000000000000000001", "children").size(), 5u);
}

TEST(ObjectFields, ReadTextsAndListsWithEmptyDefaults) {
    const XcodeProject project = fixture();
    EXPECT_EQ(project.text_field("E00000000000000000000001", "buildConfigurationList"), "C00000000000000000000001");
    EXPECT_EQ(project.text_field("E00000000000000000000001", "productType"), "com.apple.product-type.application");
    EXPECT_EQ(project.text_field("E00000000000000000000001", "buildPhases"), "");  // a list
    EXPECT_EQ(project.text_field("E00000000000000000000001", "absent"), "");
    // An unknown object reads just like an absent field or one of the wrong kind, so a caller who
    // must tell them apart has to ask has_object.
    EXPECT_EQ(project.text_field("000000000000000000000000", "name"), "");
    EXPECT_EQ(project.list_field("C00000000000000000000001", "buildConfigurations"),
              (Texts{"C10000000000000000000001", "C10000000000000000000002"}));
    EXPECT_EQ(project.list_field("E00000000000000000000001", "name"), Texts{});
    EXPECT_EQ(project.list_field("nothing", "children"), Texts{});
    EXPECT_TRUE(project.has_object("E00000000000000000000009"));
    // Ids are compared with regard to letter case.
    EXPECT_FALSE(project.has_object("e00000000000000000000009"));
    EXPECT_FALSE(project.has_object("game-mobile"));  // a text of the project, not an object
}

TEST(BuildSettings, ReadSetAndAppend) {
    XcodeProject project = fixture();
    const ObjectId debug = "C10000000000000000000001";
    const ObjectId empty = "C10000000000000000000004";
    EXPECT_EQ(project.read_setting("C10000000000000000000002", "SWIFT_VERSION"), SettingValue(std::string("5.0")));
    EXPECT_EQ(project.read_setting(debug, "HEADER_SEARCH_PATHS"), SettingValue(Texts{"$(inherited)"}));
    EXPECT_EQ(project.read_setting(debug, "ARCHS"), std::nullopt);

    project.set_setting(debug, "ARCHS", std::string("arm64"));
    // Replaces a list by a text. It has to come before the append to the same setting below, which
    // then starts from "replaced".
    project.set_setting(debug, "LIBRARY_SEARCH_PATHS", std::string("replaced"));
    project.set_setting(empty, "OTHER_LDFLAGS", Texts{"-ObjC"});
    project.append_to_setting(debug, "HEADER_SEARCH_PATHS", "\"$(SRCROOT)/sdklibs\"");
    project.append_to_setting(debug, "LIBRARY_SEARCH_PATHS", "second");
    project.append_to_setting(empty, "NEW_LIST", "value");

    EXPECT_EQ(project.read_setting(debug, "ARCHS"), SettingValue(std::string("arm64")));
    EXPECT_EQ(project.read_setting(debug, "HEADER_SEARCH_PATHS"),
              SettingValue(Texts{"$(inherited)", "\"$(SRCROOT)/sdklibs\""}));
    // Appending to a text turns it into a list, with the old text as its first element.
    EXPECT_EQ(project.read_setting(debug, "LIBRARY_SEARCH_PATHS"), SettingValue(Texts{"replaced", "second"}));
    EXPECT_EQ(project.read_setting(empty, "OTHER_LDFLAGS"), SettingValue(Texts{"-ObjC"}));
    // Appending to a setting that was not there starts the list with $(inherited), so the
    // inherited values stay in force beside the new one.
    EXPECT_EQ(project.read_setting(empty, "NEW_LIST"), SettingValue(Texts{"$(inherited)", "value"}));

    // Settings are written in key order, and the quotes of the entry are escaped.
    const std::string written = project.write();
    // Had ARCHS not been written, find would give npos, the largest value, and the comparison
    // would fail.
    EXPECT_LT(written.find("ARCHS = arm64;"), written.find("FRAMEWORK_SEARCH_PATHS"));
    EXPECT_NE(written.find("\t\t\t\t\t\"\\\"$(SRCROOT)/sdklibs\\\"\",\n"), std::string::npos);
    EXPECT_EQ(XcodeProject::parse(written, fixture_path, "game.xcodeproj").write(), written);
}

// Settings are stricter than text_field and list_field: an unknown configuration throws, both on
// reading and on writing, instead of giving an empty result.
TEST(BuildSettings, UnknownConfigurationIsAnError) {
    XcodeProject project = fixture();
    EXPECT_THROW(project.read_setting("000000000000000000000000", "ARCHS"), Error);
    EXPECT_THROW(project.set_setting("000000000000000000000000", "ARCHS", std::string("arm64")), Error);
}

TEST(FindFilesByName, MatchesNameOrLastPathComponentInIdOrder) {
    const XcodeProject project = fixture();
    const struct {
        const char* name;
        Texts ids;
    } cases[] = {
        {"Foo.framework", {"F00000000000000000000001", "F00000000000000000000008"}},
        {"inner.m", {"F00000000000000000000003"}},
        {"UIKit.framework", {"F00000000000000000000004"}},  // by name; its path has folders
        {"en", {"F00000000000000000000005"}},
        {"Localizable.strings", {}},  // a variant group, not a file reference
        {"foo.framework", {}},
        {"other/Foo.framework", {}},
    };
    // A name shared by two references gives both ids, lowest first. No match gives an empty list,
    // as does a name with a folder in it, since only the last path component is compared.
    for (const auto& c : cases) EXPECT_EQ(project.find_files_by_name(c.name), c.ids) << c.name;
}

TEST(OpenAndSave, ReadAndReplaceTheFileThroughTheDisk) {
    testing::MemoryDisk memory;
    // Declared after memory and so destroyed before it; the disk outlives the object that refers
    // to it.
    const ScopedDisk scoped(memory);
    const std::string path = "/w/My Game.xcodeproj/project.pbxproj";
    memory.files[path] = testing::fixture_project;

    XcodeProject project = XcodeProject::open(path);
    project.remove_group_by_name("sdklibs");
    project.save();
    // One save replaces exactly one file.
    EXPECT_EQ(memory.replaced.size(), 1U);
    EXPECT_EQ(memory.files[path], project.write());
    // A line the edit did not reach keeps its comment, though the folder now names the project otherwise.
    EXPECT_NE(memory.files[path].find("/* Build configuration list for PBXProject \"game\" */"), std::string::npos);
    // Opening the saved file and writing it unedited gives the same text, also under a folder
    // whose name has a blank and differs from the fixture's.
    EXPECT_EQ(XcodeProject::open(path).write(), memory.files[path]);
}

TEST(OpenAndSave, AnUnreadableFileIsAnError) {
    testing::MemoryDisk memory;
    const ScopedDisk scoped(memory);
    // The memory disk holds no files here, so the path cannot be read, and open throws Error
    // instead of returning an empty project.
    EXPECT_THROW(XcodeProject::open("/w/absent.xcodeproj/project.pbxproj"), Error);
}

}  // namespace
}  // namespace sdkwire
