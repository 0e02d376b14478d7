#include "platform/xcodeproj/parser.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/diagnostics/error.h"
#include "platform/xcodeproj/fixture.h"
#include "platform/xcodeproj/whole_layout.h"
#include "platform/xcodeproj/xcode_project.h"

namespace sdkwire {
namespace {

// A project with one group and nothing else, around the given extra objects.
std::string tiny_project(std::string_view extra_objects = "") {
    return "// !$*UTF8*$!\n{\n\tarchiveVersion = 1;\n\tclasses = {\n\t};\n\tobjectVersion = 46;\n\tobjects = {\n"
           "\t\tP = {isa = PBXProject; mainGroup = G; targets = (); };\n"
           "\t\tG = {isa = PBXGroup; children = (); sourceTree = \"<group>\"; };\n" +
           std::string(extra_objects) + "\t};\n\trootObject = P;\n}\n";
}

// A key given twice, then more fields than the reader hands on at once, then a fault of syntax.
std::string twice_then_many_fields() {
    std::string text = "{ a = 1; a = 2; ";
    for (int i = 0; i < 100; ++i) text.append("b").append(std::to_string(i)).append(" = 0; ");
    return text.append("} x");
}

XcodeProject parse(std::string_view text) { return XcodeProject::parse(text, "p.pbxproj", "p.xcodeproj"); }

TEST(ParseProject, RejectsMalformedTextAtTheFaultsLineAndColumn) {
    const struct {
        std::string text;
        std::size_t line;
        std::size_t column;
        const char* message;
    } cases[] = {
        {"", 1, 1, "empty"},
        {"// !$*UTF8*$!\n\n", 3, 1, "empty"},
        {"{ a = \"abc", 1, 7, "unterminated quoted text"},
        {"{ a = \"abc\\", 1, 7, "unterminated quoted text"},
        {"{ a = b }", 1, 9, "expected ';'"},
        {"{ a b; }", 1, 5, "expected '='"},
        {"{ a = (b c); }", 1, 10, "expected ',' or ')'"},
        {"{ a = ; }", 1, 7, "expected a value, found ';'"},
        {"{ a = <0fab>; }", 1, 7, "found '<'"},
        {"{ a = b; } x", 1, 12, "after the end"},
        {"{ a = b; }}", 1, 11, "after the end"},
        {"/* open", 1, 1, "unterminated comment"},
        {"{\n\ta = (\n\t\tb,\n", 2, 6, "list opened here is not closed"},
        {"{\n\ta = {\n", 2, 6, "dictionary opened here is not closed"},
        {"{ ; }", 1, 3, "expected a key"},
        {std::string("{ a\0 = b; }", 11), 1, 4, "byte 0x00"},
        {"{ \"é\" = b; é = c; }", 1, 12, "found byte 0xC3"},
        {"{ a = 1; b = 2; a = 3; }", 1, 17, "the key \"a\" is given twice"},
        {"{\n\tobjects = {\n\t\tX = {isa = PBXGroup; };\n\t\tX = {isa = PBXGroup; };\n\t};\n}", 4, 3,
         "the object \"X\" is given twice"},
        {"{\n\tobjects = {\n\t\tX = {name = a; };\n\t};\n}", 3, 3, "the object \"X\" has no isa"},
        {"{\n\tobjects = {\n\t\tX = (a);\n\t};\n}", 3, 3, "not a dictionary"},
        {"{\n\tobjects = {\n\t\tX = {isa = (a); };\n\t};\n}", 3, 3, "isa of the object \"X\" is not a text"},
        {std::string(1000, '('), 1, 101, "nested more than 100 levels"},
        // A fault in what was read comes before a fault of syntax further on, however close.
        {"{ a = 1; a = 2; } x", 1, 10, "the key \"a\" is given twice"},
        {"{ \"a\\n\" = 1; \"a\\n\" = 2; } x", 1, 14, "is given twice"},
        {twice_then_many_fields(), 1, 10, "the key \"a\" is given twice"},
        {"{\n\tobjects = {\n\t\tX = {name = a; };\n\t};\n} x", 3, 3, "the object \"X\" has no isa"},
    };
    for (const auto& c : cases) {
        try {
            parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text.substr(0, 60);
        } catch (const Error& error) {
            EXPECT_EQ(error.file(), "p.pbxproj");
            EXPECT_EQ(error.line(), c.line) << error.what();
            EXPECT_EQ(error.column(), c.column) << error.what();
            EXPECT_NE(error.message().find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(ParseProject, RejectsWellFormedTextThatHoldsNoProject) {
    const std::string cases[] = {
        "( a, b )",
        "{ archiveVersion = 1; }",
        "{ objects = (); }",
        "{ objects = { }; rootObject = X; }",
        "{ objects = { X = {isa = PBXProject; }; }; }",
    };
    for (const std::string& text : cases) {
        try {
            parse(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const Error& error) {
            EXPECT_NE(error.message().find("holds no project"), std::string::npos) << error.what();
        }
    }
}

TEST(ParseProject, EveryTruncationOfAProjectIsRejectedCleanly) {
    const std::string& text = testing::fixture_project;
    const std::size_t complete = text.rfind('}') + 1;
    for (std::size_t length = 0; length < complete; ++length) {
        try {
            parse(std::string_view(text).substr(0, length));
            ADD_FAILURE() << "accepted the first " << length << " bytes";
        } catch (const Error& error) {
            EXPECT_EQ(error.file(), "p.pbxproj") << error.what();
        }
    }
    EXPECT_NO_THROW(parse(std::string_view(text).substr(0, complete)));
}

TEST(ParseProject, DeepNestingAndHugeTextsNeitherCrashNorHang) {
    const std::string deep = "{ a = " + std::string(1'000'000, '{');
    EXPECT_THROW(parse(deep), Error);
    const std::string lists = "{ a = " + std::string(1'000'000, '(');
    EXPECT_THROW(parse(lists), Error);

    const std::string huge(20'000'000, 'x');
    const XcodeProject project = parse(tiny_project("\t\tH = {isa = PBXFileReference; name = \"" + huge + "\"; };\n"));
    EXPECT_EQ(project.text_field("H", "name").size(), huge.size());
}

TEST(ParseProject, AcceptsWhatOtherGeneratorsWrite) {
    // No section comments, lists without a trailing comma, a raw line end and tab inside a quoted
    // text, keys out of order, CR LF line ends, escapes of the text format.
    const std::string text =
        "// !$*UTF8*$!\r\n{\r\n\tobjects = {\r\n"
        "\t\tP = {isa = PBXProject; mainGroup = G; targets = (T1, T2); };\r\n"
        "\t\tG = {sourceTree = \"<group>\"; isa = PBXGroup; children = (); };\r\n"
        "\t\tS = {isa = PBXShellScriptBuildPhase; shellScript = \"echo a\n\techo b\"; name = \"\\U00e9\\101\\q\\\"\"; "
        "};\r\n"
        "\t};\r\n\tobjectVersion = 0046;\r\n\trootObject = P;\r\n}";
    const XcodeProject project = parse(text);
    EXPECT_EQ(project.list_field("P", "targets"), (std::vector<std::string>{"T1", "T2"}));
    EXPECT_EQ(project.text_field("S", "shellScript"), "echo a\n\techo b");
    EXPECT_EQ(project.text_field("S", "name"),
              "\xC3\xA9"
              "Aq\"");
    EXPECT_EQ(project.write(), text);  // no edit: the text comes back as it was read
    const std::string written = testing::written_whole(text);
    EXPECT_NE(written.find("\tobjectVersion = 0046;\n"), std::string::npos) << written;
    EXPECT_NE(written.find("shellScript = \"echo a\\n\\techo b\";"), std::string::npos) << written;
    EXPECT_NE(written.find("children = (\n\t\t\t);\n\t\t\tsourceTree = \"<group>\";"), std::string::npos) << written;
    EXPECT_EQ(testing::written_whole(written), written);
}

TEST(ParseProject, KeepsObjectsOfKindsItDoesNotKnow) {
    const std::string text = tiny_project(
        "\t\tU = {isa = PBXSomethingNew; name = thing; nested = {list = (a, b, ); }; };\n"
        "\t\tV = {isa = PBXSomethingNew; ref = U; };\n");
    const std::string written = testing::written_whole(text);
    EXPECT_NE(written.find(
                  "/* Begin PBXSomethingNew section */\n"
                  "\t\tU /* thing */ = {\n\t\t\tisa = PBXSomethingNew;\n\t\t\tname = thing;\n"
                  "\t\t\tnested = {\n\t\t\t\tlist = (\n\t\t\t\t\ta,\n\t\t\t\t\tb,\n\t\t\t\t);\n\t\t\t};\n\t\t};\n"
                  "\t\tV /* PBXSomethingNew */ = {\n\t\t\tisa = PBXSomethingNew;\n\t\t\tref = U /* thing */;\n\t\t};\n"
                  "/* End PBXSomethingNew section */\n"),
              std::string::npos)
        << written;
}

// The file declares itself UTF-8 and is written back as such: other bytes are refused where
// they stand, not carried into the written file.
TEST(ParseProject, RefusesBytesThatAreNoUtf8AtTheirPosition) {
    const std::string text = tiny_project("\t\tH = {isa = PBXFileReference; name = \"b\u00e9d\xFF\"; path = a; };\n");
    try {
        (void)parse(text);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "not valid UTF-8");
        EXPECT_EQ(error.line(), 10U);
        EXPECT_EQ(error.column(), 43U);  // "é" is one character
    }
}

// Bytes that are no UTF-8 are what is reported, wherever they stand, even when the text is also
// broken before them, or after them.
TEST(ParseProject, BytesThatAreNoUtf8AreReportedBeforeAnyOtherFault) {
    const struct {
        std::string text;
        unsigned line;
        unsigned column;
    } cases[] = {
        {"{ ) ;\n\xC3(", 2, 1},            // the reading stops at ')' on the first line
        {"// \xFF\n{ objects = {", 1, 4},  // the dictionaries are never closed
        {"{ a = \"\xE2\x82\"; }", 1, 8},   // the reading gets through; the project lacks everything
    };
    for (const auto& c : cases) {
        try {
            (void)parse(c.text);
            ADD_FAILURE() << "no error: " << c.text;
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), "not valid UTF-8") << c.text;
            EXPECT_EQ(error.line(), c.line) << c.text;
            EXPECT_EQ(error.column(), c.column) << c.text;
        }
    }
}

// A character beyond the first 65,536 stands as a UTF-16 pair of \\U escapes; half of a pair
// alone cannot be held in UTF-8, and the written file would not read back, so it is refused.
TEST(ParseProject, ReadsSurrogatePairEscapesAndRefusesHalfOfOne) {
    const XcodeProject project =
        parse(tiny_project("\t\tH = {isa = PBXFileReference; name = \"a\\UD83D\\UDE00b\"; path = a; };\n"));
    EXPECT_EQ(project.text_field("H", "name"),
              "a\xF0\x9F\x98\x80"
              "b");
    EXPECT_EQ(parse(project.write()).write(), project.write());
    for (const std::string half : {"\\UD83D", "\\UDE00", "\\UD83Dx", "\\UD83D\\U0041"}) {
        SCOPED_TRACE(half);
        try {
            (void)parse(tiny_project("\t\tH = {isa = PBXFileReference; name = \"" + half + "\"; path = a; };\n"));
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_NE(error.message().find("surrogate pair"), std::string::npos) << error.message();
        }
    }
}

}  // namespace
}  // namespace sdkwire
