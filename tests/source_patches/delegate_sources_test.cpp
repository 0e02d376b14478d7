#include "source_patches/delegate_sources.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <iostream>
#include <sstream>
#include <string>

#include "deal_China_SDK.h"
#include "deal_Oversea_SDK.h"
#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "source_patches/bridge_wiring.h"
#include "source_patches/header_patch.h"
#include "source_patches/lifecycle_forwarding.h"
#include "support/example_engine.h"
#include "support/forwarding_disk.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

using testing::read_whole_file;
using testing::TemporaryFolder;
using testing::write_whole_file;

// Lines joined, each ended by LF.
std::string lines(std::initializer_list<std::string_view> each) {
    std::string text;
    for (const std::string_view line : each) (text += line) += '\n';
    return text;
}

const std::string launch_signature =
    "- (BOOL)application:(UIApplication *)application didFinishLaunchingWithOptions:(NSDictionary *)launchOptions";
const std::string launch_forwarding =
    "    [SDKManager.getInstance application:application didFinishLaunchingWithOptions:launchOptions];";
const std::string terminate_signature = "- (void)applicationWillTerminate:(UIApplication *)application";
const std::string terminate_forwarding = "    [SDKManager.getInstance applicationWillTerminate:application];";
const std::string callback_method = lines({
    "- (void)callbackFunctionWithData:(NSString *)funName andParams:(NSString *)params ",
    "{",
    "   [[JsbBridge sharedInstance] sendToScript:funName arg1:params];",
    "}",
    "",
});

struct TextCase {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(HeaderPatch, AdoptsTheProtocolAndImportsTheBridgeHeader) {
    const TextCase cases[] = {
        {"worked example",
         lines(
             {"#import <UIKit/UIKit.h>", "", "@interface AppDelegate : NSObject <UIApplicationDelegate>", "", "@end"}),
         lines({"#import <UIKit/UIKit.h>", "#import \"BridgeFile.h\"", "",
                "@interface AppDelegate : NSObject <UIApplicationDelegate, BridgeFileDelegate>", "", "@end"})},
        {"blank lines inside and after the run", lines({"#import <A/A.h>", "", "#import \"B.h\"", "", "", "@class X;"}),
         lines({"#import <A/A.h>", "", "#import \"B.h\"", "#import \"BridgeFile.h\"", "", "@class X;"})},
        {"no blank line after the run", lines({"#import <A/A.h>", "@interface AppDelegate : NSObject <P>", "@end"}),
         lines({"#import <A/A.h>", "#import \"BridgeFile.h\"", "",
                "@interface AppDelegate : NSObject <P, BridgeFileDelegate>", "@end"})},
        {"indentation after the run", lines({"#import <A/A.h>", "    @class X;"}),
         lines({"#import <A/A.h>", "#import \"BridgeFile.h\"", "", "@class X;"})},
        {"trailing comment on the last directive", lines({"#import <A/A.h>  // UI", "@class X;"}),
         lines({"#import <A/A.h>", "#import \"BridgeFile.h\"", "", "// UI", "@class X;"})},
        {"a plus sign ends the run", lines({"#import <A/A.h>", "#import \"A+B.h\"", "#import <C/C.h>"}),
         lines({"#import <A/A.h>", "#import \"BridgeFile.h\"", "", "#import \"A+B.h\"", "#import <C/C.h>"})},
        {"non-matching directives first",
         lines({"#import \"my-lib.h\"", "#import \"a.b.h\"", "#import <A/A.h>", "@class X;"}),
         lines({"#import \"my-lib.h\"", "#import \"a.b.h\"", "#import <A/A.h>", "#import \"BridgeFile.h\"", "",
                "@class X;"})},
        {"only the first of several runs", lines({"#import <A/A.h>", "@class X;", "#import <B/B.h>"}),
         lines({"#import <A/A.h>", "#import \"BridgeFile.h\"", "", "@class X;", "#import <B/B.h>"})},
        {"mixed marks, Unicode spacing and letters", "#import\u00a0\"Vue/\u00e9cran.h>\n@class X;\n",
         "#import\u00a0\"Vue/\u00e9cran.h>\n#import \"BridgeFile.h\"\n\n@class X;\n"},
        {"no matching directive: the import goes after the leading comments",
         lines({"// Licence", "/* more", "   lines */", "", "#include <stdio.h>", "@import UIKit;", "#import \"x.hpp\"",
                "@interface AppDelegate : NSObject <P>"}),
         lines({"// Licence", "/* more", "   lines */", "", "#import \"BridgeFile.h\"", "", "#include <stdio.h>",
                "@import UIKit;", "#import \"x.hpp\"", "@interface AppDelegate : NSObject <P, BridgeFileDelegate>"})},
        {"another superclass's list",
         lines({"#import <A/A.h>", "@interface AppDelegate : UIResponder <UIApplicationDelegate>"}),
         lines({"#import <A/A.h>", "#import \"BridgeFile.h\"", "",
                "@interface AppDelegate : UIResponder <UIApplicationDelegate, BridgeFileDelegate>"})},
        {"no list: one is added", lines({"#import <A/A.h>", "@interface AppDelegate : FlutterAppDelegate", "@end"}),
         lines({"#import <A/A.h>", "#import \"BridgeFile.h\"", "",
                "@interface AppDelegate : FlutterAppDelegate <BridgeFileDelegate>", "@end"})},
        {"an empty list, a comment where the list goes, and only the first interface",
         lines({"#import <A/A.h>", "@interface AppDelegate : NSObject /* <X> */ <>",
                "@interface AppDelegate : UIResponder <P>"}),
         lines({"#import <A/A.h>", "#import \"BridgeFile.h\"", "",
                "@interface AppDelegate : NSObject /* <X> */ <BridgeFileDelegate>",
                "@interface AppDelegate : UIResponder <P>"})},
        {"a category or another class is not the class's interface",
         lines(
             {"#import <A/A.h>", "@interface AppDelegate (Extra) <P>", "@end", "@interface Other : NSObject", "@end"}),
         lines({"#import <A/A.h>", "#import \"BridgeFile.h\"", "", "@interface AppDelegate (Extra) <P>", "@end",
                "@interface Other : NSObject", "@end"})},
        {"whitespace at the ends of the list", "@interface  AppDelegate :NSObject<  P, Q  >\n",
         "#import \"BridgeFile.h\"\n\n@interface  AppDelegate :NSObject<P, Q, BridgeFileDelegate>\n"},
        {"a list over several lines", lines({"@interface AppDelegate : NSObject <", "    P,", "    Q", ">"}),
         lines(
             {"#import \"BridgeFile.h\"", "", "@interface AppDelegate : NSObject <P,", "    Q, BridgeFileDelegate>"})},
        {"two interfaces", lines({"@interface AppDelegate : NSObject <P>", "@interface AppDelegate : NSObject <Q>"}),
         lines({"#import \"BridgeFile.h\"", "", "@interface AppDelegate : NSObject <P, BridgeFileDelegate>",
                "@interface AppDelegate : NSObject <Q>"})},
        {"protocol named in a comment", lines({"// BridgeFileDelegate", "@interface AppDelegate : NSObject <P>"}),
         lines({"// BridgeFileDelegate", "#import \"BridgeFile.h\"", "", "@interface AppDelegate : NSObject <P>"})},
        {"bridge header in angle brackets", lines({"#import <BridgeFile.h>", "", "@class X;"}),
         lines({"#import <BridgeFile.h>", "#import \"BridgeFile.h\"", "", "@class X;"})},
        {"no final line end", "#import <A/A.h>", "#import <A/A.h>\n#import \"BridgeFile.h\"\n\n"},
        {"everything already there",
         lines({"#import \"BridgeFile.h\"", "@interface AppDelegate : NSObject <BridgeFileDelegate>"}),
         lines({"#import \"BridgeFile.h\"", "@interface AppDelegate : NSObject <BridgeFileDelegate>"})},
        {"empty", "", "#import \"BridgeFile.h\"\n\n"},
    };
    for (const auto& c : cases) {
        const std::string patched = patch_header_text(c.input).text;
        EXPECT_EQ(patched, c.expected) << c.name;
        EXPECT_EQ(patch_header_text(patched).text, patched) << c.name << " (second run)";
    }
}

TEST(SafeInsert, InsertsOnceAfterTheFirstMatchUnlessPresent) {
    const struct {
        const char* content;
        const char* pattern;
        const char* new_content;
        RegexFlags flags;
        const char* expected;
    } cases[] = {
        {"a1 b2", R"(\w\d)", "+", RegexFlags::none, "a1+ b2"},
        {"a1 b2+", R"(\w\d)", "+", RegexFlags::none, "a1 b2+"},
        {"a1 b2", R"(\d{3})", "+", RegexFlags::none, "a1 b2"},
        {"a\nb", "^b", "+", RegexFlags::none, "a\nb"},
        {"a\nb", "^b", "+", RegexFlags::multi_line, "a\nb+"},
        {"a1", R"((\w)\d)", R"($1\1\n)", RegexFlags::none, R"(a1$1\1\n)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(safe_insert(c.content, c.pattern, c.new_content, c.flags), c.expected) << c.content;
        EXPECT_EQ(deal_china_sdk().safe_insert(c.content, c.pattern, c.new_content, c.flags), c.expected);
        EXPECT_EQ(deal_oversea_sdk().safe_insert(c.content, c.pattern, c.new_content, c.flags), c.expected);
    }
}

TEST(BridgeWiring, IncludesTheEngineBridgeAfterTheDirectiveRun) {
    const std::string include_line = "#include \"platform/apple/JsbBridge.h\"";
    const TextCase cases[] = {
        {"worked example",
         lines({"/*", " Licence text.", "*/", "", "#import \"AppDelegate.h\"", "#import \"ViewController.h\"", "",
                "#include \"GameRuntime.h\"", "#import \"SDKManager.h\"", "", "@implementation AppDelegate"}),
         lines({"/*", " Licence text.", "*/", "", "#import \"AppDelegate.h\"", "#import \"ViewController.h\"", "",
                "#include \"GameRuntime.h\"", "#import \"SDKManager.h\"", include_line, "",
                "@implementation AppDelegate"})},
        {"already included, even in a comment",
         lines({"#import \"A.h\"", "// #include \"platform/apple/JsbBridge.h\""}),
         lines({"#import \"A.h\"", "// #include \"platform/apple/JsbBridge.h\""})},
        {"imported form does not count", lines({"#import \"platform/apple/JsbBridge.h\"", "@implementation X"}),
         lines({"#import \"platform/apple/JsbBridge.h\"", include_line, "@implementation X"})},
        {"no directive lines", lines({"@implementation X", "/* #import \"A.h\" */"}),
         lines({"@implementation X", "/* #import \"A.h\" */"})},
        {"only directive is the unended last line", "@implementation X\n#import \"A.h\"",
         "@implementation X\n#import \"A.h\""},
        {"line comments lead the run",
         lines({"// a", "// b", "", "  #import \"A.h\"", "#include \"B.h\"", "", "@implementation X"}),
         lines({"// a", "// b", "", "  #import \"A.h\"", "#include \"B.h\"", include_line, "", "@implementation X"})},
        {"a pragma ends the run", lines({"#import \"A.h\"", "#pragma mark x", "#import \"B.h\""}),
         lines({"#import \"A.h\"", include_line, "#pragma mark x", "#import \"B.h\""})},
        {"an indented comment ends the run", lines({"#import \"A.h\"", " // note", "#import \"B.h\""}),
         lines({"#import \"A.h\"", include_line, " // note", "#import \"B.h\""})},
    };
    for (const auto& c : cases) EXPECT_EQ(wire_bridge_text(c.input).text, c.expected) << c.name;
}

// Lines 2 to 10 of the launch block, each after `indent`.
std::string launch_block(std::string_view indent) {
    std::string block;
    for (const std::string_view line : {
             "// AUTO-ADDED BRIDGE INIT",
             " BridgeFile *bridge = [BridgeFile sharedInstance];",
             "bridge.delegate = self;",
             "static ICallback cb = ^void (NSString* _arg0, NSString* _arg1){",
             "    [[BridgeFile sharedInstance] callIOSNative:_arg0 andJsonString:_arg1];",
             "};",
             "JsbBridge* m = [JsbBridge sharedInstance];",
             "[m setCallback:cb];",
             "// END AUTO-ADDED",
         }) {
        ((block += indent) += line) += '\n';
    }
    return block;
}

// Methods in `@implementation AppDelegate`, which already has the callback method.
std::string in_implementation(const std::string& methods) {
    return "@implementation AppDelegate\n" + methods + callback_method + "@end\n";
}

TEST(BridgeWiring, SetsUpTheBridgeBeforeTheLaunchReturn) {
    const TextCase cases[] = {
        {"worked example",
         lines({launch_signature + " {", launch_forwarding, "    [self createRuntime];", "    ",
                "    [self createWindow];", "", "    [self showWindow];", "    return YES;", "}"}),
         lines({launch_signature + " {",
                launch_forwarding,
                "    [self createRuntime];",
                "    ",
                "    [self createWindow];",
                "",
                "    [self showWindow];",
                "    ",
                "    // AUTO-ADDED BRIDGE INIT",
                "     BridgeFile *bridge = [BridgeFile sharedInstance];",
                "    bridge.delegate = self;",
                "    static ICallback cb = ^void (NSString* _arg0, NSString* _arg1){",
                "        [[BridgeFile sharedInstance] callIOSNative:_arg0 andJsonString:_arg1];",
                "    };",
                "    JsbBridge* m = [JsbBridge sharedInstance];",
                "    [m setCallback:cb];",
                "    // END AUTO-ADDED",
                "    ",
                "    ",
                "    return YES;",
                "}"})},
        {"brace on its own line, untouched by the forwarding",
         lines({"#import \"A.h\"", launch_signature, "{", "\ta();", "\treturn  YES;", "  }"}),
         lines({"#import \"A.h\"", "#include \"platform/apple/JsbBridge.h\"", launch_signature, "{", "\ta();", ""}) +
             launch_block("") + lines({"", "", "\treturn  YES;", "  }"})},
        {"empty lines before the return", lines({launch_signature + " {", "\ta();", "", "", "\treturn YES;", "}"}),
         lines({launch_signature + " {", "\ta();", "\t"}) + launch_block("\t") +
             lines({"\t", "\t", "", "", "\treturn YES;", "}"})},
        {"the return directly after the brace line takes the return line's indent",
         lines({launch_signature + " {  ", "  return YES;", "}"}),
         lines({launch_signature + " {  ", "  "}) + launch_block("  ") + lines({"  ", "  ", "  return YES;", "}"})},
        {"whitespace between the signature's parts",
         lines({"-(BOOL)application :(UIApplication*)application",
                "  didFinishLaunchingWithOptions : (NSDictionary *)launchOptions{", "  a();", "  return YES;", "}"}),
         lines({"-(BOOL)application :(UIApplication*)application",
                "  didFinishLaunchingWithOptions : (NSDictionary *)launchOptions{", "  a();", "  "}) +
             launch_block("  ") + lines({"  ", "  ", "  return YES;", "}"})},
    };
    for (const auto& c : cases) {
        const std::string wired = wire_bridge_text(in_implementation(c.input)).text;
        EXPECT_EQ(wired, in_implementation(c.expected)) << c.name;
        EXPECT_EQ(wire_bridge_text(wired).text, wired) << c.name << " (second run)";
    }
}

TEST(BridgeWiring, SetsUpTheBridgeInAnyLaunchMethodBeforeItsLastReturn) {
    const std::string body_start = launch_signature + " {\n    a();\n";
    const std::string after_a = body_start + "    \n" + launch_block("    ") + "    \n    \n";
    const TextCase cases[] = {
        {"a brace pair before the return", body_start + "    if (x) { y(); }\n    return YES;\n}\n",
         body_start + "    if (x) { y(); }\n    \n" + launch_block("    ") + "    \n    \n    return YES;\n}\n"},
        {"a block, literals and braces in comments and strings",
         body_start + "    dispatch(^{ b(); });\n    d = @{@\"k\": @\"}\"}; // }\n    return YES;\n}\n",
         body_start + "    dispatch(^{ b(); });\n    d = @{@\"k\": @\"}\"}; // }\n    \n" + launch_block("    ") +
             "    \n    \n    return YES;\n}\n"},
        {"whatever it returns, through super too",
         body_start + "    return [super application:application didFinishLaunchingWithOptions:launchOptions];\n}\n",
         after_a + "    return [super application:application didFinishLaunchingWithOptions:launchOptions];\n}\n"},
        {"the last return inside an if, none at the top level: before the closing brace",
         body_start + "    if (x) return NO;\n}\n",
         body_start + "    if (x) return NO;\n    \n" + launch_block("    ") + "    \n    \n}\n"},
        {"a return that only a branch holds: before the branch's #if",
         body_start + "#if DEBUG\n    return YES;\n#else\n    return NO;\n#endif\n}\n",
         after_a + "#if DEBUG\n    return YES;\n#else\n    return NO;\n#endif\n}\n"},
        {"a return on the brace's line", launch_signature + " { return YES; }\n",
         launch_signature + " { \n" + launch_block("") + "return YES; }\n"},
        {"a return after code on its line", body_start + "    b(); return YES;\n}\n",
         body_start + "    b(); \n" + launch_block("    ") + "    return YES;\n}\n"},
        {"two launch methods in two branches: the one read",
         "#if A\n" + body_start + "    return YES;\n}\n#else\n" + body_start + "    return YES;\n}\n#endif\n",
         "#if A\n" + after_a + "    return YES;\n}\n#else\n" + body_start + "    return YES;\n}\n#endif\n"},
        {"marker already there", "// AUTO-ADDED BRIDGE INIT\n" + body_start + "    return YES;\n}\n",
         "// AUTO-ADDED BRIDGE INIT\n" + body_start + "    return YES;\n}\n"},
    };
    for (const auto& c : cases) {
        const std::string wired = wire_bridge_text(in_implementation(c.input)).text;
        EXPECT_EQ(wired, in_implementation(c.expected)) << c.name;
        EXPECT_EQ(wire_bridge_text(wired).text, wired) << c.name << " (second run)";
    }
}

// Where the class has no launch method but in a branch that is not read, nothing goes there, and
// the warning names the method and its line; a copy in such a branch beside the one read is named
// as left alone.
TEST(BridgeWiring, ALaunchMethodInABranchNotReadIsNamed) {
    const std::string method = launch_signature + " {\n    return YES;\n}\n";
    const auto warnings_of = [](const PatchedText& patched) {
        std::string text;
        for (const SourcePatchStep& step : patched.steps) {
            if (step.outcome == PatchOutcome::not_found) text += step.patch + ": " + step.not_found + "\n";
        }
        for (const RunWarning& warning : patched.warnings) text += warning.kind + ": " + warning.message + "\n";
        return text;
    };
    const PatchedText only_skipped = wire_bridge_text(in_implementation("#if 0\n" + method + "#endif\n"));
    EXPECT_EQ(only_skipped.text.find(bridge_marker), std::string::npos);
    EXPECT_NE(warnings_of(only_skipped)
                  .find("bridge set-up at launch: application:didFinishLaunchingWithOptions: at "
                        "line 3 is in a preprocessor branch"),
              std::string::npos)
        << warnings_of(only_skipped);
    const PatchedText with_copy =
        wire_bridge_text(in_implementation("#ifdef A\n" + method + "#else\n" + method + "#endif\n"));
    EXPECT_NE(warnings_of(with_copy).find(
                  "skipped_branch: bridge set-up at launch: application:didFinishLaunchingWithOptions: "
                  "at line 7"),
              std::string::npos)
        << warnings_of(with_copy);
}

// The callback method goes before the "@end" of `@implementation AppDelegate`, whichever block
// comes first, and one that an earlier version put before another block's "@end" moves there.
TEST(BridgeWiring, AddsTheCallbackMethodToTheImplementation) {
    const std::string signature = "- (void)callbackFunctionWithData:(NSString *)funName andParams:(NSString *)params";
    const std::string implementation = "@implementation AppDelegate";
    const TextCase cases[] = {
        {"worked example", lines({implementation, terminate_signature + " {", terminate_forwarding, "}", "", "@end"}),
         lines({implementation, terminate_signature + " {", terminate_forwarding, "}", ""}) + callback_method +
             lines({"", "@end"})},
        {"class extension first", lines({"@interface AppDelegate ()", "@end", implementation, "@end"}),
         lines({"@interface AppDelegate ()", "@end", implementation}) + callback_method + lines({"", "@end"})},
        {"a category of another class first",
         lines({"@implementation UIApplication (Extra)", "- (void)a {", "}", "@end", implementation, "", "@end"}),
         lines({"@implementation UIApplication (Extra)", "- (void)a {", "}", "@end", implementation, ""}) +
             callback_method + lines({"", "@end"})},
        {"an earlier version's, in the class extension",
         lines({"@interface AppDelegate ()"}) + callback_method + lines({"", "@end", implementation, "@end"}),
         lines({"@interface AppDelegate ()", "@end", implementation}) + callback_method + lines({"", "@end"})},
        {"text after @end on its line", lines({implementation, "@end // AppDelegate"}),
         lines({implementation}) + callback_method + lines({"", "@end // AppDelegate"})},
        {"an indented @end", lines({implementation, "  @end"}), lines({implementation}) + callback_method + lines({"", "  @end"})},
        {"no implementation of AppDelegate", lines({"@implementation Other", "@end"}),
         lines({"@implementation Other", "@end"})},
        {"an implementation never closed", lines({implementation, "x"}), lines({implementation, "x"})},
    };
    for (const auto& c : cases) EXPECT_EQ(wire_bridge_text(c.input).text, c.expected) << c.name;

    const struct {
        const char* name;
        std::string method;
        bool inserted;
    } present[] = {
        {"as inserted", callback_method, false},
        {"brace on the signature line", signature + " {\n    send();\n}\n", false},
        {"spacing inside the signature",
         "- (void)callbackFunctionWithData: (NSString*)funName\n andParams:(NSString *)params\n{\n  send();\n}\n",
         false},
        {"no space after the hyphen",
         "-(void)callbackFunctionWithData:(NSString *)funName andParams:(NSString *)params\n{\n}\n", false},
        {"a declaration only", signature + ";\n", true},
        {"in a comment", "// " + signature + " {}\n", true},
    };
    for (const auto& c : present) {
        const std::string text = implementation + "\n" + c.method + "\n@end\n";
        EXPECT_EQ(wire_bridge_text(text).text != text, c.inserted) << c.name;
    }
}

// The forwarding goes into the body of the implementation's method with that selector, whatever
// its spelling, with the method's own parameter name, and only there.
TEST(LifecycleForwarding, GoesIntoTheBodyOfEachLifecycleMethod) {
    const std::string import_line = "#import \"SDKManager.h\"";
    const std::string head = lines({"#include \"A.h\"", import_line, "@implementation AppDelegate"});
    const std::string end = lines({"@end"});
    const TextCase cases[] = {
        {"no include line: after the leading imports", lines({"#import \"A.h\"", "#import \"B.h\"", "@end"}),
         lines({"#import \"A.h\"", "#import \"B.h\"", import_line, "@end"})},
        {"every line holding #include",
         lines({"#include \"A.h\"", "// #include old", "#include \"platform/apple/JsbBridge.h\"", "x"}),
         lines({"#include \"A.h\"", import_line, "// #include old", import_line,
                "#include \"platform/apple/JsbBridge.h\"", import_line, "x"})},
        {"the bridge's include alone, as a run writes it where there is no #include line",
         lines({"#import \"A.h\"", "#include \"platform/apple/JsbBridge.h\"", "@implementation AppDelegate"}),
         lines({"#import \"A.h\"", import_line, "#include \"platform/apple/JsbBridge.h\"",
                "@implementation AppDelegate"})},
        {"brace on the next line, other spacing, parameter named app",
         head + lines({"-(void)applicationWillTerminate:(UIApplication*)app", "{", "}"}) + end,
         head + lines({"-(void)applicationWillTerminate:(UIApplication*)app", "{",
                       "    [SDKManager.getInstance applicationWillTerminate:app];", "}"}) + end},
        {"signature over two lines", head + lines({"- (void)applicationWillTerminate:", "    (UIApplication *)application {", "}"}) + end,
         head + lines({"- (void)applicationWillTerminate:", "    (UIApplication *)application {", terminate_forwarding, "}"}) + end},
        {"a comment, a declaration and another class get nothing",
         lines({"#include \"A.h\"", import_line, "@interface AppDelegate ()", terminate_signature + ";", "@end",
                "@implementation Other", terminate_signature + " {", "}", "@end", "@implementation AppDelegate",
                "// " + terminate_signature, "/* " + terminate_signature + " */", "@end"}),
         lines({"#include \"A.h\"", import_line, "@interface AppDelegate ()", terminate_signature + ";", "@end",
                "@implementation Other", terminate_signature + " {", "}", "@end", "@implementation AppDelegate",
                "// " + terminate_signature, "/* " + terminate_signature + " */", "@end"})},
        {"an earlier version's line between signature and brace moves in",
         head + lines({terminate_signature, terminate_forwarding, "{", "}"}) + end,
         head + lines({terminate_signature, "{", terminate_forwarding, "}"}) + end},
        {"already first in the body", head + lines({terminate_signature + " {", terminate_forwarding, "}"}) + end,
         head + lines({terminate_signature + " {", terminate_forwarding, "}"}) + end},
        {"body closed on the brace's line", head + lines({terminate_signature + " {}"}) + end,
         head + lines({terminate_signature + " {", terminate_forwarding, "}"}) + end},
        {"empty", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(forward_lifecycle_text(c.input).text, c.expected) << c.name;
}

// The lifecycle forwarding worked example; `edition_methods` is the edition's block.
void expect_lifecycle_worked_example(auto&& handler, std::initializer_list<std::string_view> edition_methods) {
    TemporaryFolder folder;
    const std::string path = (folder.path() / "AppDelegate.mm").string();
    const std::string head = lines({"#import \"AppDelegate.h\"", "#include \"GameRuntime.h\""});
    const std::string middle = lines({"", "@implementation AppDelegate", ""});
    const std::string launch_rest = lines({"    [self createRuntime];", "    return YES;", "}", ""});
    const std::string tail = lines({"}", "", "@end"});
    write_whole_file(path, head + middle + lines({launch_signature + " {"}) + launch_rest +
                               lines({terminate_signature + " {"}) + tail);
    handler.update_application_mfile(path);
    EXPECT_EQ(read_whole_file(path), head + lines({"#import \"SDKManager.h\""}) + middle + lines(edition_methods) +
                                         lines({launch_signature + " {", launch_forwarding}) + launch_rest +
                                         lines({terminate_signature + " {", terminate_forwarding}) + tail);
}

TEST(LifecycleForwarding, WorkedExampleInBothEditions) {
    expect_lifecycle_worked_example(
        deal_china_sdk(),
        {
            "",
            "- (BOOL)application:(UIApplication *)application continueUserActivity:(NSUserActivity *)userActivity "
            "restorationHandler:(void (^)(NSArray<id<UIUserActivityRestoring>> * _Nullable))restorationHandler",
            "{",
            "    [SDKManager.getInstance application:application continueUserActivity:userActivity "
            "restorationHandler:restorationHandler];",
            "    return YES;",
            "}",
            "",
            "- (BOOL)application:(UIApplication *)app openURL:(NSURL *)url "
            "options:(NSDictionary<UIApplicationOpenURLOptionsKey,id> *)options",
            "{",
            "    [SDKManager.getInstance application:app openURL:url options:options];",
            "    return YES;",
            "}",
            "",
            "- (void)application:(UIApplication *)application didRegisterForRemoteNotificationsWithDeviceToken:(NSData "
            "*)deviceToken",
            "{",
            "    [SDKManager.getInstance application:application "
            "didRegisterForRemoteNotificationsWithDeviceToken:deviceToken];",
            "}",
            "",
        });
    expect_lifecycle_worked_example(
        deal_oversea_sdk(),
        {
            "",
            "- (BOOL)application:(UIApplication *)application continueUserActivity:(NSUserActivity *)userActivity "
            "restorationHandler:(void (^)(NSArray<id<UIUserActivityRestoring>> * _Nullable))restorationHandler",
            "{",
            "    return [SDKManager.getInstance application:application continueUserActivity:userActivity "
            "restorationHandler:restorationHandler];",
            "}",
            "",
            "- (BOOL)application:(UIApplication *)app openURL:(NSURL *)url "
            "options:(NSDictionary<UIApplicationOpenURLOptionsKey,id> *)options",
            "{",
            "    return [SDKManager.getInstance application:app openURL:url options:options];",
            "}",
            "",
            "- (BOOL)application:(UIApplication *)application openURL:(NSURL *)url sourceApplication:(NSString "
            "*)sourceApplication annotation:(id)annotation",
            "{",
            "    return [SDKManager.getInstance application:application openURL:url "
            "sourceApplication:sourceApplication annotation:annotation];",
            "}",
            "",
            "- (void)application:(UIApplication *)application didRegisterForRemoteNotificationsWithDeviceToken:(NSData "
            "*)deviceToken",
            "{",
            "    [SDKManager.getInstance application:application "
            "didRegisterForRemoteNotificationsWithDeviceToken:deviceToken];",
            "}",
            "",
            "- (void)application:(UIApplication *)application didReceiveRemoteNotification:(NSDictionary *)userInfo",
            "{",
            "    [SDKManager.getInstance application:application didReceiveRemoteNotification:userInfo];",
            "}",
            "",
        });
}

// Standard output of `action`, captured.
template <typename Action>
std::string printed_by(Action action) {
    std::ostringstream captured;
    std::streambuf* const previous = std::cout.rdbuf(captured.rdbuf());
    try {
        action();
    } catch (...) {
        std::cout.rdbuf(previous);
        throw;
    }
    std::cout.rdbuf(previous);
    return captured.str();
}

struct EngineFolder {
    TemporaryFolder folder;
    std::string path = folder.path().string();
    std::string header = path + "/AppDelegate.h";
    std::string implementation = path + "/AppDelegate.mm";
};

const std::string fresh_header =
    lines({"#import <UIKit/UIKit.h>", "@interface AppDelegate : NSObject <UIApplicationDelegate>", "@end"});
const std::string fresh_implementation =
    lines({"#import \"AppDelegate.h\"", "#include \"GameRuntime.h\"", "@implementation AppDelegate",
           launch_signature + " {", "    return YES;", "}", "@end"});

TEST(PatchSequence, RunsInOrderAndThenChangesNothing) {
    EngineFolder engine;
    write_whole_file(engine.header, fresh_header);
    write_whole_file(engine.implementation, fresh_implementation);
    const std::string path_lines = "hfile_path = " + engine.header + "\nmfile_path = " + engine.implementation + "\n";

    EXPECT_EQ(printed_by([&] { deal_china_sdk().update_delegate_code(engine.path); }), path_lines);
    const std::string header = read_whole_file(engine.header);
    const std::string implementation = read_whole_file(engine.implementation);
    EXPECT_EQ(header, patch_header_text(fresh_header).text);
    // The forwarding came first: its import line and forwarding stand inside what the wiring added to.
    EXPECT_NE(implementation.find("#import \"SDKManager.h\"\n#include \"platform/apple/JsbBridge.h\"\n"),
              std::string::npos);
    EXPECT_NE(implementation.find(launch_forwarding + "\n    \n    // AUTO-ADDED BRIDGE INIT\n"), std::string::npos);
    EXPECT_NE(implementation.find(callback_method), std::string::npos);

    EXPECT_EQ(printed_by([&] { deal_china_sdk().update_delegate_code(engine.path); }), path_lines);
    EXPECT_EQ(read_whole_file(engine.header), header);
    EXPECT_EQ(read_whole_file(engine.implementation), implementation);
}

TEST(PatchSequence, WithoutTheClassNeitherSourceChanges) {
    EngineFolder engine;
    const std::string header = "#include <UIKit/UIKit.h>\r\n@interface AppController : NSObject\r\n@end\r\n";
    const std::string implementation = "#import \"AppDelegate.h\"\r\n@implementation AppController\r\n" +
                                       launch_signature + " {\r\n    return YES;\r\n}\r\n@end\r\n";
    write_whole_file(engine.header, header);
    write_whole_file(engine.implementation, implementation);
    printed_by([&] { deal_china_sdk().update_delegate_code(engine.path); });
    EXPECT_EQ(read_whole_file(engine.header), header);
    EXPECT_EQ(read_whole_file(engine.implementation), implementation);
}

TEST(PatchSequence, CrLfSourcesComeBackWithLf) {
    EngineFolder engine;
    write_whole_file(engine.header,
                     "#import \"BridgeFile.h\"\r\n@interface AppDelegate : NSObject <BridgeFileDelegate>\r\n");
    write_whole_file(engine.implementation,
                     "#include \"a.h\"\r\n#import \"SDKManager.h\"\r\n@implementation AppDelegate\r\n@end\r\n");
    deal_oversea_sdk().update_delegate_code(engine.path);
    EXPECT_EQ(read_whole_file(engine.header),
              "#import \"BridgeFile.h\"\n@interface AppDelegate : NSObject <BridgeFileDelegate>\n");
    const std::string implementation = read_whole_file(engine.implementation);
    EXPECT_EQ(implementation.find('\r'), std::string::npos) << implementation;
    EXPECT_TRUE(implementation.starts_with(
        "#include \"a.h\"\n#import \"SDKManager.h\"\n#include \"platform/apple/JsbBridge.h\"\n@implementation AppDelegate\n"))
        << implementation;
}

// The file named in the error that `action` stops with.
template <typename Action>
std::string failing_file(Action action) {
    try {
        action();
    } catch (const Error& error) {
        return error.file();
    }
    ADD_FAILURE() << "no error";
    return {};
}

TEST(PatchSequence, StopsAtTheFirstSourceItCannotPatch) {
    {
        EngineFolder engine;
        write_whole_file(engine.implementation, fresh_implementation);
        EXPECT_EQ(failing_file([&] { deal_oversea_sdk().update_delegate_code(engine.path); }), engine.header);
        EXPECT_EQ(read_whole_file(engine.implementation), fresh_implementation);
    }
    {
        EngineFolder engine;
        write_whole_file(engine.header, fresh_header);
        EXPECT_EQ(failing_file([&] { deal_oversea_sdk().update_delegate_code(engine.path); }), engine.implementation);
        EXPECT_EQ(read_whole_file(engine.header), fresh_header);
    }
    {
        EngineFolder engine;
        write_whole_file(engine.header, fresh_header);
        const std::string broken = fresh_implementation + "// caf\xe9\n";
        write_whole_file(engine.implementation, broken);
        EXPECT_EQ(failing_file([&] { printed_by([&] { deal_china_sdk().update_delegate_code(engine.path); }); }),
                  engine.implementation);
        EXPECT_EQ(read_whole_file(engine.implementation), broken);
    }
}

// The real disk, except that replacing one file fails.
class DiskFailingOn final : public testing::ForwardingDisk {
public:
    explicit DiskFailingOn(std::string path) : failing_path_(std::move(path)) {}
    void replace_file(const std::string& path, std::string_view content) override {
        if (path == failing_path_) throw Error::at(path, "cannot write: disk full");
        ForwardingDisk::replace_file(path, content);
    }

private:
    std::string failing_path_;
};

TEST(PatchSequence, AFailedWriteLeavesTheSourceAsItWas) {
    EngineFolder engine;
    write_whole_file(engine.header, fresh_header);
    write_whole_file(engine.implementation, fresh_implementation);
    DiskFailingOn failing(engine.implementation);
    const ScopedDisk scoped(failing);
    EXPECT_EQ(failing_file([&] { deal_oversea_sdk().update_delegate_code(engine.path); }), engine.implementation);
    EXPECT_EQ(read_whole_file(engine.implementation), fresh_implementation);
}

// Sources shaped to make a search backtrack without bound are patched all the same, and a second
// run adds nothing: the head's directive run and every other search read them in one pass.
TEST(PatchSequence, SourcesOfManyBlankCommentOrIncludeLinesOrOneHugeLineArePatched) {
    const auto repeated = [](std::string_view line, std::size_t count) {
        std::string text;
        text.reserve(line.size() * count);
        for (std::size_t index = 0; index < count; ++index) text += line;
        return text;
    };
    const struct {
        const char* name;
        std::string implementation;
        bool wired;  // the bridge set-up goes in
    } cases[] = {
        {"400,000 line ends and nothing else", std::string(400'000, '\n'), false},
        {"14,142 blank lines before the template", std::string(14'142, '\n') + fresh_implementation, true},
        {"333,000 comment lines", repeated("//\n", 333'000) + fresh_implementation, true},
        {"125,000 include lines", repeated("#include \"x.h\"\n", 125'000) + fresh_implementation, true},
        {"a line of 5 MB", "// " + std::string(5'000'000, 'x') + "\n" + fresh_implementation, true},
        {"5 MB of blanks before a directive", std::string(5'000'000, ' ') + fresh_implementation, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineFolder engine;
        write_whole_file(engine.header, fresh_header);
        write_whole_file(engine.implementation, c.implementation);
        printed_by([&] { deal_oversea_sdk().update_delegate_code(engine.path); });
        const std::string once = read_whole_file(engine.implementation);
        EXPECT_EQ(once.find(bridge_marker) != std::string::npos, c.wired);
        printed_by([&] { deal_oversea_sdk().update_delegate_code(engine.path); });
        EXPECT_TRUE(read_whole_file(engine.implementation) == once);
    }
}

// A patch that finds no place leaves the SDK unwired there: the run completes, and standard error
// says which patch looked for what, in one line each, as does the report's list of warnings.
TEST(DelegatePatchesThroughTheBinary, EachPatchThatFindsNoPlaceIsWarnedOfInOneLine) {
    const auto replaced = testing::replace_in_file;
    const struct {
        const char* name;
        std::function<void(const testing::EngineFiles&)> spoil;
        std::vector<std::string> warnings;  // "{h}" and "{m}" stand for the paths of the two sources
        std::string kind = "patch_not_found";  // of the warnings, in the report
    } cases[] = {
        {"a header whose AppDelegate derives from UIResponder, a launch method with braces in its body",
         [&](const testing::EngineFiles& f) {
             replaced(f.header, "@interface AppDelegate : NSObject", "@interface AppDelegate : UIResponder");
             replaced(f.implementation, "launchOptions {", "launchOptions {\n    if (ready) { [self start]; }");
         },
         {}},
        {"a class without a launch method",
         [&](const testing::EngineFiles& f) {
             replaced(f.implementation,
                      "application didFinishLaunchingWithOptions:", "application willFinishLaunchingWithOptions:");
         },
         {"sdkwire: warning: {m}: bridge set-up at launch: a launch method "
          "(application:didFinishLaunchingWithOptions:) "
          "in \"@implementation AppDelegate\" was not found, so the SDK's BridgeFile is not connected to the script "
          "bridge JsbBridge"}},
        {"the app's own script callback",
         [&](const testing::EngineFiles& f) {
             replaced(
                 f.implementation, "    return YES;\n}",
                 "    [[JsbBridge sharedInstance] setCallback:^(NSString *a, NSString *b) {}];\n    return YES;\n}");
         },
         {"sdkwire: warning: {m}: bridge set-up at launch: the file sends setCallback: to JsbBridge itself, and "
          "JsbBridge keeps one callback: the SDK's callback set at launch replaces the app's own, and script messages "
          "no longer reach the app's handler; hand them on from the SDK's BridgeFile, or set the app's callback only "
          "where the SDK is not used"},
         "script_callback_replaced"},
        {"a lifecycle method only in a branch that is not read",
         [&](const testing::EngineFiles& f) {
             replaced(f.implementation,
                      "- (void)applicationDidEnterBackground:(UIApplication *)application {\n"
                      "    [appDelegateBridge applicationDidEnterBackground:application];\n}",
                      "#if 0\n- (void)applicationDidEnterBackground:(UIApplication *)application {\n"
                      "    [appDelegateBridge applicationDidEnterBackground:application];\n}\n#endif");
         },
         {"sdkwire: warning: {m}: lifecycle forwarding: applicationDidEnterBackground: at line 38 is in a preprocessor "
          "branch (#if, #elif or #else) other than the first one compiled, so it was not edited: where that branch is "
          "compiled, the SDK does not hear what this method hears"},
         "skipped_branch"},
        {"no @implementation AppDelegate: every step of both sources",
         [&](const testing::EngineFiles& f) {
             replaced(f.implementation, "@implementation AppDelegate", "@implementation AppController");
         },
         [] {
             std::vector<std::string> lines;
             for (const char* step :
                  {"{h}: adopt BridgeFileDelegate", "{h}: import BridgeFile.h", "{m}: import SDKManager.h",
                   "{m}: lifecycle forwarding", "{m}: edition methods", "{m}: include JsbBridge.h",
                   "{m}: bridge set-up at launch", "{m}: callback method"}) {
                 lines.push_back(std::string("sdkwire: warning: ") + step +
                                 ": \"@implementation AppDelegate\" was not found in AppDelegate.mm, so neither "
                                 "AppDelegate source was changed and the SDK is not wired into the app");
             }
             return lines;
         }()},
        {"an implementation without @end",
         [&](const testing::EngineFiles& f) { replaced(f.implementation, "\n@end", "\n"); },
         {"sdkwire: warning: {m}: callback method: the line \"@end\" that closes \"@implementation AppDelegate\" was "
          "not "
          "found, so the script bridge gets no callbackFunctionWithData:andParams: method"}},
        {"sources as the template has them", [](const testing::EngineFiles&) {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string edition : {"0", "1"}) {
            TemporaryFolder folder;
            const testing::EngineFiles files(folder.path() / "lumen");
            testing::copy_example(files.root);
            c.spoil(files);
            const std::filesystem::path report = folder.path() / "report.json";
            const auto result = testing::run_on_example(files, edition, {{"SDKWIRE_REPORT", report.string()}});
            EXPECT_EQ(result.exit_status, 0) << result.standard_error;
            std::string expected;
            for (std::string line : c.warnings) {
                for (const auto& [mark, path] :
                     {std::pair{"{h}", files.header}, std::pair{"{m}", files.implementation}})
                    if (const auto at = line.find(mark); at != std::string::npos) line.replace(at, 3, path.string());
                expected += line + "\n";
            }
            EXPECT_EQ(testing::without_scene_warning(result.standard_error), expected);
            const std::string written = read_whole_file(report);
            EXPECT_EQ(written.find("\"" + c.kind + "\"") != std::string::npos, !c.warnings.empty()) << written;
        }
    }
}

}  // namespace
}  // namespace sdkwire
