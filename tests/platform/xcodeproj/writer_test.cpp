#include "platform/xcodeproj/writer.h"
#include "platform/xcodeproj/canonical_writer.h"
#include "platform/xcodeproj/whole_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/xcodeproj/fixture.h"
#include "platform/xcodeproj/object_id.h"
#include "platform/xcodeproj/xcode_project.h"
#include "support/text_checks.h"

namespace sdkwire {
namespace {

using testing::count_of;

XcodeProject parse(std::string_view text) { return XcodeProject::parse(text, "p.pbxproj", "game.xcodeproj"); }

TEST(AppendText, LeavesBareOnlyWhatXcodeLeavesBare) {
    const struct {
        std::string text;
        std::string written;
    } cases[] = {
        {"abc", "abc"},
        {"0930", "0930"},
        {"System/Library/Frameworks/UIKit.framework", "System/Library/Frameworks/UIKit.framework"},
        {"$PROJECT_DIR", "$PROJECT_DIR"},
        {"", "\"\""},
        {"a-b", "\"a-b\""},
        {"a+b", "\"a+b\""},
        {"a:b", "\"a:b\""},
        {"a b", "\"a b\""},
        {"$(inherited)", "\"$(inherited)\""},
        {"<group>", "\"<group>\""},
        {"a//b", "\"a//b\""},
        {"\xE4\xB8\xAD", "\"\xE4\xB8\xAD\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
        {std::string("\x01\x1f\x7f\0", 4), "\"\\U0001\\U001f\\U007f\\U0000\""},
        {"a;b{c}(d),e=f", "\"a;b{c}(d),e=f\""},
    };
    for (const auto& c : cases) {
        std::string out;
        pbx::append_text(out, c.text);
        EXPECT_EQ(out, c.written) << c.text;
    }
}

// Names that try to end a text, a comment or an object early, or to slip in a key or an object.
const std::string hostile_names[] = {
    "a\"; isa = PBXGroup; b = \"",
    "back\\slash\\",
    "end of comment */ A00000000000000000000001 = {isa = PBXGroup; };",
    "*/",
    "**/*/",
    "/* open",
    "// line comment",
    "semi;colon {brace} (paren), comma = equals",
    "line\nend\r\nand\ttab",
    std::string("nul\0 and \x01\x1b\x7f", 12),
    "\xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x98\x80",
    "",
    "\\U0041 \\101 \\n",
};

TEST(WriteProject, NoNameCanChangeTheStructure) {
    XcodeProject project = parse(testing::fixture_project);
    std::vector<ObjectId> groups;
    for (const std::string& name : hostile_names) groups.push_back(project.add_group(name));
    for (std::size_t i = 0; i < groups.size(); ++i)
        project.set_setting("C10000000000000000000004", "KEY_" + std::to_string(i), hostile_names[i]);
    const std::string written = project.write();

    const XcodeProject again = parse(written);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(again.text_field(groups[i], "name"), hostile_names[i]) << i;
        EXPECT_EQ(again.read_setting("C10000000000000000000004", "KEY_" + std::to_string(i)),
                  SettingValue(hostile_names[i]))
            << i;
    }
    EXPECT_EQ(again.list_field("A00000000000000000000001", "children"),
              project.list_field("A00000000000000000000001", "children"));
    // One more multi-line object per group, and no other: a line end is never written raw inside a text.
    EXPECT_EQ(count_of(written, "\n\t\t\tisa = "),
              count_of(testing::fixture_project, "\n\t\t\tisa = ") + groups.size());
    EXPECT_EQ(again.write(), written);
}

TEST(WriteProject, CommentsCannotBeEndedByAName) {
    XcodeProject project = parse(testing::fixture_project);
    const ObjectId group = project.add_group("x */ y");
    const std::string written = project.write();
    EXPECT_NE(written.find("\t\t" + group + " /* x * / y */ = {"), std::string::npos);
    EXPECT_NE(written.find("\t\t\t\t" + group + " /* x * / y */,\n"), std::string::npos);
    EXPECT_EQ(parse(written).text_field(group, "name"), "x */ y");
}

// A CMake-style file written whole takes Xcode's layout: sections, sorted objects and keys,
// one-line build files and references, derived comments, escapes instead of raw line ends.
// Written from its text, it comes back as it was.
TEST(WriteProject, LaysOutOtherGeneratorsOutputAsXcodeDoes) {
    const std::string cmake_style =
        "// !$*UTF8*$!\n{\n\tarchiveVersion = 1;\n\tclasses = {\n\t};\n\tobjectVersion = 46;\n\tobjects = {\n\n"
        "\t\tBF0000000000000000000001 = {isa = PBXBuildFile; fileRef = FR0000000000000000000001; };\n"
        "\t\tFR0000000000000000000001 = {isa = PBXFileReference; path = \"main.c\"; sourceTree = \"<group>\"; "
        "explicitFileType = sourcecode.c.c; };\n"
        "\t\tMG0000000000000000000001 = {\n\t\t\tisa = PBXGroup;\n\t\t\tchildren = "
        "(\n\t\t\t\tFR0000000000000000000001\n"
        "\t\t\t);\n\t\t\tsourceTree = \"<group>\";\n\t\t};\n"
        "\t\tSP0000000000000000000001 = {\n\t\t\tisa = PBXSourcesBuildPhase;\n\t\t\tfiles = (\n"
        "\t\t\t\tBF0000000000000000000001\n\t\t\t);\n\t\t};\n"
        "\t\tPR0000000000000000000001 = {\n\t\t\tisa = PBXProject;\n\t\t\tmainGroup = MG0000000000000000000001;\n"
        "\t\t\ttargets = (\n\t\t\t);\n\t\t};\n"
        "\t\tSS0000000000000000000001 = {\n\t\t\tisa = PBXShellScriptBuildPhase;\n"
        "\t\t\tshellScript = \"set -e\ncd $DIR\n\";\n\t\t};\n"
        "\t};\n\trootObject = PR0000000000000000000001;\n}\n";
    const std::string expected =
        "// !$*UTF8*$!\n{\n\tarchiveVersion = 1;\n\tclasses = {\n\t};\n\tobjectVersion = 46;\n\tobjects = {\n\n"
        "/* Begin PBXBuildFile section */\n"
        "\t\tBF0000000000000000000001 /* main.c in Sources */ = {isa = PBXBuildFile; fileRef = "
        "FR0000000000000000000001 "
        "/* main.c */; };\n"
        "/* End PBXBuildFile section */\n\n"
        "/* Begin PBXFileReference section */\n"
        "\t\tFR0000000000000000000001 /* main.c */ = {isa = PBXFileReference; explicitFileType = sourcecode.c.c; "
        "path = main.c; sourceTree = \"<group>\"; };\n"
        "/* End PBXFileReference section */\n\n"
        "/* Begin PBXGroup section */\n"
        "\t\tMG0000000000000000000001 = {\n\t\t\tisa = PBXGroup;\n\t\t\tchildren = (\n"
        "\t\t\t\tFR0000000000000000000001 /* main.c */,\n\t\t\t);\n\t\t\tsourceTree = \"<group>\";\n\t\t};\n"
        "/* End PBXGroup section */\n\n"
        "/* Begin PBXProject section */\n"
        "\t\tPR0000000000000000000001 /* Project object */ = {\n\t\t\tisa = PBXProject;\n"
        "\t\t\tmainGroup = MG0000000000000000000001;\n\t\t\ttargets = (\n\t\t\t);\n\t\t};\n"
        "/* End PBXProject section */\n\n"
        "/* Begin PBXShellScriptBuildPhase section */\n"
        "\t\tSS0000000000000000000001 /* ShellScript */ = {\n\t\t\tisa = PBXShellScriptBuildPhase;\n"
        "\t\t\tshellScript = \"set -e\\ncd $DIR\\n\";\n\t\t};\n"
        "/* End PBXShellScriptBuildPhase section */\n\n"
        "/* Begin PBXSourcesBuildPhase section */\n"
        "\t\tSP0000000000000000000001 /* Sources */ = {\n\t\t\tisa = PBXSourcesBuildPhase;\n\t\t\tfiles = (\n"
        "\t\t\t\tBF0000000000000000000001 /* main.c in Sources */,\n\t\t\t);\n\t\t};\n"
        "/* End PBXSourcesBuildPhase section */\n"
        "\t};\n\trootObject = PR0000000000000000000001 /* Project object */;\n}\n";
    EXPECT_EQ(testing::written_whole(cmake_style), expected);
    EXPECT_EQ(parse(cmake_style).write(), cmake_style);
}

TEST(WriteProject, NamesObjectsThatOthersCannotName) {
    // A build file no phase holds, a build file without reference, and a configuration list no
    // target or project uses.
    const std::string text =
        "// !$*UTF8*$!\n{\n\tobjects = {\n"
        "\t\tP = {isa = PBXProject; mainGroup = G; targets = (); };\n"
        "\t\tG = {isa = PBXGroup; children = (R); sourceTree = \"<group>\"; };\n"
        "\t\tR = {isa = PBXFileReference; path = a.m; sourceTree = \"<group>\"; };\n"
        "\t\tB1 = {isa = PBXBuildFile; fileRef = R; };\n"
        "\t\tB2 = {isa = PBXBuildFile; };\n"
        "\t\tL = {isa = XCConfigurationList; buildConfigurations = (); };\n"
        "\t};\n\trootObject = P;\n}\n";
    const std::string written = testing::written_whole(text);
    EXPECT_NE(written.find("\t\tB1 /* a.m in (null) */ = {"), std::string::npos) << written;
    EXPECT_NE(written.find("\t\tB2 /* (null) in (null) */ = {"), std::string::npos) << written;
    EXPECT_NE(written.find("\t\tL = {\n"), std::string::npos) << written;
    EXPECT_NE(written.find("\t\tG = {\n"), std::string::npos) << written;
}

// An object removed goes with its line, however the line is indented; the rest keeps its bytes.
TEST(WriteProject, AnObjectRemovedGoesWithItsLineWhereverItStarts) {
    for (const std::string indent : {"\t\t", ""}) {
        SCOPED_TRACE(indent.size());
        const std::string head =
            "// !$*UTF8*$!\n{\n\tobjects = {\n"
            "\t\tP = {isa = PBXProject; mainGroup = M; targets = (); };\n";
        const std::string group =
            indent + "S = {isa = PBXGroup; children = (); name = sdklibs; sourceTree = \"<group>\"; };\n";
        const std::string tail = "\t};\n\trootObject = P;\n}\n";
        XcodeProject project =
            parse(head + "\t\tM = {\n\t\t\tisa = PBXGroup;\n\t\t\tchildren = (\n\t\t\t\tS\n\t\t\t);\n\t\t};\n" + group +
                  tail);
        project.remove_group_by_name("sdklibs");
        EXPECT_EQ(project.write(),
                  head + "\t\tM = {\n\t\t\tisa = PBXGroup;\n\t\t\tchildren = (\n\t\t\t);\n\t\t};\n" + tail);
    }
}

// A run cleans the project and registers the SDK in one model, saved once: what it writes must be
// what a save between the two, read again, would have led to, whatever the cleaning removed. The
// new SDK group takes the id of the one removed (written X below), and the cleaning may empty
// whole sections or the end of one.
TEST(WriteProject, RemovalsAndAdditionsInOneModelWriteWhatASaveBetweenThemWould) {
    const std::string head = "// !$*UTF8*$!\n{\n\tarchiveVersion = 1;\n\tobjects = {\n\n";
    const std::string target =
        "/* Begin PBXNativeTarget section */\n"
        "\t\tT = {\n\t\t\tisa = PBXNativeTarget;\n\t\t\tbuildPhases = (\n\t\t\t\tRP,\n\t\t\t);\n"
        "\t\t\tname = \"game-mobile\";\n\t\t};\n/* End PBXNativeTarget section */\n\n"
        "/* Begin PBXProject section */\n"
        "\t\tP = {\n\t\t\tisa = PBXProject;\n\t\t\tmainGroup = M;\n\t\t\ttargets = (\n\t\t\t\tT,\n\t\t\t);\n"
        "\t\t};\n/* End PBXProject section */\n\n";
    const std::string tail = "/* End PBXResourcesBuildPhase section */\n\t};\n\trootObject = P;\n}\n";
    const std::string old_bundle =
        "\t\tR /* Old.bundle */ = {isa = PBXFileReference; path = sdklibs/Old.bundle; sourceTree = SOURCE_ROOT; };\n";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"the group's line among others the generator wrote without comments",
         head +
             "/* Begin PBXGroup section */\n"
             "\t\tM = {\n\t\t\tisa = PBXGroup;\n\t\t\tchildren = "
             "(\n\t\t\t\tS,\n\t\t\t\tX,\n\t\t\t\tF,\n\t\t\t);\n\t\t};\n"
             "\t\tS = {isa = PBXGroup; children = (); name = Sources; sourceTree = \"<group>\"; };\n"
             "\t\tF = {isa = PBXGroup; children = (); name = Frameworks; sourceTree = \"<group>\"; };\n"
             "\t\tX = {isa = PBXGroup; children = (); name = sdklibs; sourceTree = \"<group>\"; };\n"
             "/* End PBXGroup section */\n\n" +
             target +
             "/* Begin PBXResourcesBuildPhase section */\n"
             "\t\tRP = {\n\t\t\tisa = PBXResourcesBuildPhase;\n\t\t\tfiles = (\n\t\t\t);\n\t\t};\n" +
             tail},
        {"sections that only the earlier SDK's objects filled",
         head +
             "/* Begin PBXBuildFile section */\n"
             "\t\tB /* Old.bundle in Resources */ = {isa = PBXBuildFile; fileRef = R /* Old.bundle */; };\n"
             "/* End PBXBuildFile section */\n\n"
             "/* Begin PBXFileReference section */\n" +
             old_bundle +
             "/* End PBXFileReference section */\n\n"
             "/* Begin PBXGroup section */\n"
             "\t\tM = {\n\t\t\tisa = PBXGroup;\n\t\t\tchildren = (\n\t\t\t\tX /* sdklibs */,\n\t\t\t);\n\t\t};\n"
             "\t\tX /* sdklibs */ = {isa = PBXGroup; children = (R); name = sdklibs; sourceTree = \"<group>\"; };\n"
             "/* End PBXGroup section */\n\n" +
             target +
             "/* Begin PBXResourcesBuildPhase section */\n"
             "\t\tRP = {\n\t\t\tisa = PBXResourcesBuildPhase;\n\t\t\tfiles = (\n"
             "\t\t\t\tB /* Old.bundle in Resources */,\n\t\t\t);\n\t\t};\n" +
             tail},
        {"the last object of the section before a new one removed",
         head +
             "/* Begin PBXBuildFile section */\n"
             "\t\tK /* UIKit.framework in Frameworks */ = {isa = PBXBuildFile; fileRef = U /* UIKit.framework */; };\n"
             "\t\tZ /* Old.bundle in Resources */ = {isa = PBXBuildFile; fileRef = R /* Old.bundle */; };\n"
             "/* End PBXBuildFile section */\n\n"
             "/* Begin PBXFileReference section */\n" +
             old_bundle +
             "\t\tU /* UIKit.framework */ = {isa = PBXFileReference; path = UIKit.framework; sourceTree = SDKROOT; };\n"
             "/* End PBXFileReference section */\n\n"
             "/* Begin PBXGroup section */\n"
             "\t\tM = {\n\t\t\tisa = PBXGroup;\n\t\t\tchildren = (\n\t\t\t\tX /* sdklibs */,\n"
             "\t\t\t\tU /* UIKit.framework */,\n\t\t\t);\n\t\t};\n"
             "\t\tX /* sdklibs */ = {isa = PBXGroup; children = (R); name = sdklibs; sourceTree = \"<group>\"; };\n"
             "/* End PBXGroup section */\n\n" +
             target +
             "/* Begin PBXResourcesBuildPhase section */\n"
             "\t\tRP = {\n\t\t\tisa = PBXResourcesBuildPhase;\n\t\t\tfiles = (\n"
             "\t\t\t\tK /* UIKit.framework in Frameworks */,\n\t\t\t\tZ /* Old.bundle in Resources */,\n"
             "\t\t\t);\n\t\t};\n" +
             tail},
    };
    const auto with_group_id = [](std::string text) {
        const std::string group_id = pbx::derived_object_id("PBXGroup sdklibs", 0);
        for (std::size_t at = 0; (at = text.find("\t\tX", at)) != std::string::npos; at += 2)
            text.replace(at + 2, 1, group_id);
        for (std::size_t at = 0; (at = text.find("\t\t\t\tX", at)) != std::string::npos; at += 4)
            text.replace(at + 4, 1, group_id);
        return text;
    };
    const auto clean = [](XcodeProject& project) { project.remove_group_by_name("sdklibs"); };
    const auto register_sdk = [](XcodeProject& project) {
        const ObjectId group = project.add_group("sdklibs");
        project.add_file("sdklibs/New.bundle", "game-mobile", group, {.source_tree = "SOURCE_ROOT"});
        project.add_file("sdklibs/Kit.framework", "game-mobile", group, {.embed = true, .source_tree = "SOURCE_ROOT"});
    };
    for (const auto& [name, written] : cases) {
        SCOPED_TRACE(name);
        const std::string text = with_group_id(written);
        ASSERT_EQ(text.find("\tX"), std::string::npos);
        XcodeProject saved_between = parse(text);
        clean(saved_between);
        XcodeProject read_again = parse(saved_between.write());
        register_sdk(read_again);

        XcodeProject one_model = parse(text);
        clean(one_model);
        register_sdk(one_model);
        EXPECT_EQ(one_model.write(), read_again.write());
    }
}

}  // namespace
}  // namespace sdkwire
