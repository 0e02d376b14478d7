// The AppDelegate patches of both editions against an independent reference written in Python,
// whose `re` module reads the patterns in the dialect they were written for: many generated
// AppDelegate variants and every real engine pair of the shared corpus. The reference is the
// patching as it was before the patches read the sources' structure; a first run must still write
// what it wrote wherever its text searches could not go wrong, and any later run must change
// nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "deal_China_SDK.h"
#include "deal_Oversea_SDK.h"
#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/objc/objc_structure.h"
#include "platform/text/regex.h"
#include "platform/text/source_text.h"
#include "source_patches/bridge_wiring.h"
#include "source_patches/delegate_sources.h"
#include "support/forwarding_disk.h"
#include "support/run_binary.h"
#include "support/text_checks.h"

namespace sdkwire {
namespace {

using testing::python_available;

namespace fs = std::filesystem;
using testing::read_whole_file;
using testing::TemporaryFolder;
using testing::write_whole_file;

struct DelegatePair {
    std::string name;
    std::string header;
    std::string implementation;
};

// Deterministic random choices for the variants.
class Chooser {
public:
    explicit Chooser(unsigned seed) : engine_(seed) {}
    bool chance(double probability) { return std::bernoulli_distribution(probability)(engine_); }
    std::size_t below(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(engine_); }
    template <typename T>
    const T& pick(const std::vector<T>& options) {
        return options[below(options.size())];
    }
    // A random selection of the options, in random order.
    std::vector<std::string> some_of(std::vector<std::string> options, double probability) {
        std::shuffle(options.begin(), options.end(), engine_);
        std::vector<std::string> chosen;
        for (auto& option : options) {
            if (chance(probability)) chosen.push_back(std::move(option));
        }
        return chosen;
    }

private:
    std::mt19937 engine_;
};

std::string blank_lines(Chooser& choose) { return std::string(choose.below(3), '\n'); }

// The text with its LF line ends rewritten in one of the styles found in the wild.
std::string with_line_ends(Chooser& choose, const std::string& text) {
    const std::size_t style = choose.below(10);
    std::string result;
    for (const char character : text) {
        if (character != '\n') {
            result += character;
            continue;
        }
        const bool crlf = style >= 5 && style < 7;
        const bool cr = style == 7;
        const bool mixed = style >= 8;
        if (crlf || (mixed && choose.chance(0.4))) {
            result += "\r\n";
        } else if (cr || (mixed && choose.chance(0.3))) {
            result += '\r';
        } else {
            result += '\n';
        }
    }
    if (choose.chance(0.15)) {
        while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
    }
    return result;
}

std::string generated_header(Chooser& choose) {
    std::string text = choose.pick(std::vector<std::string>{
        "", "/****\n Copyright (c) Xiamen Yaji.\n 版权所有\n****/\n", "// Header comment\n// More\n"});
    text += blank_lines(choose);
    if (choose.chance(0.5)) text += "#pragma once\n" + blank_lines(choose);
    for (const std::string& line : choose.some_of(
             {"#import <UIKit/UIKit.h>", "#import \"platform/ios/AppDelegateBridge.h\"", "#import \"my-lib.h\"",
              "#import \"A+B.h\"", "#include <stdio.h>", "@import UIKit;", "#import <BridgeFile.h>",
              "  #import \"Indented.h\"", "#import \"Foo.h\"  // note", "#import\u00a0\"Vue/\u00e9cran.h\"",
              "#import \"a.b.h\"", "#import   <GoogleMobileAds/GoogleMobileAds.h>", "#import \"Game_mobile-Swift.h\"",
              "#import \"BridgeFile.h\""},
             0.4)) {
        text += line + "\n" + (choose.chance(0.3) ? blank_lines(choose) : "");
    }
    if (choose.chance(0.5)) text += "@class ViewController;\n" + blank_lines(choose);
    text += choose.pick(std::vector<std::string>{
        "@interface AppDelegate : NSObject <UIApplicationDelegate>",
        "@interface AppDelegate : NSObject <UIApplicationDelegate>",
        "@interface AppDelegate : NSObject<UIApplicationDelegate,WXApiDelegate>",
        "@interface AppDelegate  :  NSObject <  UIApplicationDelegate  >",
        "@interface AppDelegate : NSObject <\n    UIApplicationDelegate,\n    OpenInstallDelegate\n>",
        "@interface AppDelegate : NSObject",
        "@interface AppDelegate : UIResponder <UIApplicationDelegate>",
        "@interface AppDelegate : NSObject <>",
        "@interface AppDelegate : NSObject <UIApplicationDelegate, BridgeFileDelegate>",
        "@interface AppDelegate : NSObject <A>\n@end\n\n@interface AppDelegate : NSObject <B>",
        "@interface\tAppDelegate:NSObject<\u3000UIApplicationDelegate>",
    });
    text += choose.pick(std::vector<std::string>{" {\n}\n", "\n", "\n\n"});
    if (choose.chance(0.5)) text += "@property(nonatomic, readonly) ViewController *viewController;\n";
    text += "@end\n";
    if (choose.chance(0.1)) text += "// BridgeFileDelegate is adopted by the tool\n";
    return with_line_ends(choose, text);
}

const std::string launch_signature =
    "- (BOOL)application:(UIApplication *)application didFinishLaunchingWithOptions:(NSDictionary *)launchOptions";

// `usual`: spelled as Xcode's template spells it, "{" on the signature's line.
std::string generated_launch_method(Chooser& choose, bool usual) {
    const std::string indent = choose.pick(std::vector<std::string>{"    ", "    ", "\t", "  ", ""});
    std::string text =
        usual || choose.chance(0.75)
            ? launch_signature
            : choose.pick(std::vector<std::string>{"-(BOOL)application:(UIApplication*)application "
                                                   "didFinishLaunchingWithOptions:(NSDictionary*)launchOptions",
                                                   "- (BOOL)application:(UIApplication *)application\n"
                                                   "    didFinishLaunchingWithOptions:(NSDictionary *)launchOptions"});
    text += (usual ? std::string(" {") : choose.pick(std::vector<std::string>{" {", " {", "{", " {  ", "\n{"})) + "\n";
    const std::size_t statements = choose.below(6);
    for (std::size_t index = 0; index < statements; ++index) {
        text += choose.pick(std::vector<std::string>{
            indent + "[self createRuntime];\n",
            indent + "// 创建窗口 comment\n",
            "\n",
            indent + "\n",
            indent + "self.window = [[UIWindow alloc] initWithFrame:bounds];\n",
            indent + "[[SDKWrapper shared] application:application didFinishLaunchingWithOptions:launchOptions];\n",
            indent + "NSDictionary *d = @{@\"a\": @1};\n",
            indent + "if (ready) {\n" + indent + indent + "[self start];\n" + indent + "}\n",
            indent + "[m setCallback:^(NSString* a, NSString* b) { run(a); }];\n",
        });
    }
    text += choose.pick(std::vector<std::string>{
        indent + "return YES;\n", indent + "return YES;\n", indent + "return YES;\n", indent + "return  YES;\n",
        indent + "return YES ;\n", indent + "return YES; // done\n", indent + "return NO;\n", ""});
    text += choose.chance(0.85) ? "}\n" : indent + "}\n";
    return text;
}

std::string generated_lifecycle_methods(Chooser& choose, bool usual) {
    std::string text;
    for (const std::string& name :
         choose.some_of({"applicationWillResignActive", "applicationWillEnterForeground", "applicationDidBecomeActive",
                         "applicationWillTerminate", "applicationDidEnterBackground"},
                        0.6)) {
        const std::string signature = usual || choose.chance(0.8) ? "- (void)" + name + ":(UIApplication *)application"
                                                         : "-(void)" + name + ":(UIApplication*)application";
        text += signature + (usual || choose.chance(0.7) ? " {\n" : "\n{\n") + "    [[SDKWrapper shared] " + name +
                ":application];\n}\n\n";
    }
    return text;
}

std::string generated_implementation(Chooser& choose) {
    std::string text =
        choose.pick(std::vector<std::string>{"", "/*\n Licence text. 版权\n*/\n", "// Header comment\n// More\n"});
    text += blank_lines(choose) + "#import \"AppDelegate.h\"\n";
    // Most engine sources include the engine's headers; without an #include line the import of
    // SDKManager.h goes elsewhere than the reference puts it.
    if (choose.chance(0.7)) text += "#include \"cocos/cocos.h\"\n";
    for (const std::string& line : choose.some_of(
             {"#import \"ViewController.h\"", "#include \"platform/ios/IOSPlatform.h\"", "#include \"cocos/bindings.h\"",
              "#import \"service/SDKWrapper.h\"", "#pragma mark -", "#define GAME 1", "  #include \"Indented.h\"",
              "#import \"platform/apple/JsbBridge.h\"", "// inline note", "#if DEBUG", "#endif", "#include_next <x.h>",
              "#import <UIKit/UIKit.h>", "#include \"platform/apple/JsbBridge.h\""},
             0.35)) {
        text += line + "\n" + (choose.chance(0.3) ? blank_lines(choose) : "");
    }
    text += blank_lines(choose);
    if (choose.chance(0.2)) text += "static int counter = 0;\n\n";
    if (choose.chance(0.3)) text += "@interface AppDelegate ()\n@property (nonatomic) int x;\n@end\n\n";
    text += "@implementation AppDelegate\n";
    if (choose.chance(0.4)) text += "@synthesize window;\n";
    text += "\n";
    const bool usual = choose.chance(0.5);
    std::vector<std::string> methods = {generated_lifecycle_methods(choose, usual)};
    if (choose.chance(0.15)) {
        methods.push_back("#if TARGET_A\n" + generated_launch_method(choose, usual) + "#else\n" +
                          generated_launch_method(choose, usual) + "#endif\n\n");
    } else {
        methods.push_back(generated_launch_method(choose, usual) + "\n");
    }
    if (choose.chance(0.15)) {
        methods.push_back(choose.pick(std::vector<std::string>{
            "- (void)callbackFunctionWithData:(NSString *)funName andParams:(NSString *)params {\n    send();\n}\n\n",
            "-(void)callbackFunctionWithData:(NSString *)funName andParams:(NSString *)params\n{\n    send();\n}\n\n",
            "- (void)callbackFunctionWithData:(NSString *)funName andParams:(NSString *)params\n{\n    send();\n  "
            "}\n\n",
        }));
    }
    if (choose.chance(0.3)) methods.push_back("- (void)dealloc {\n    [super dealloc];\n}\n\n");
    if (choose.chance(0.05)) methods.push_back("/* // AUTO-ADDED BRIDGE INIT */\n");
    if (choose.chance(0.5)) std::swap(methods[0], methods[1]);
    for (const std::string& method : methods) text += method;
    text += choose.pick(std::vector<std::string>{"@end\n", "@end\n", "@end\n", "@end // AppDelegate\n", "  @end\n"});
    return with_line_ends(choose, text);
}

std::vector<DelegatePair> generated_pairs(std::size_t count) {
    Chooser choose(20240611);
    std::vector<DelegatePair> pairs;
    for (std::size_t index = 0; index < count; ++index) {
        DelegatePair pair{"generated variant " + std::to_string(index), generated_header(choose), {}};
        pair.implementation = generated_implementation(choose);
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

// Every AppDelegate header of the corpus with the implementation of the same project.
std::vector<DelegatePair> corpus_pairs(const fs::path& corpus) {
    std::vector<DelegatePair> pairs;
    for (const auto& entry : fs::directory_iterator(corpus / "appdelegate")) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = "__AppDelegate.h";
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string project = file.substr(0, file.size() - suffix.size());
        for (const char* extension : {".mm", ".m"}) {
            const fs::path implementation = corpus / "appdelegate" / (project + "__AppDelegate" + extension);
            if (!fs::exists(implementation)) continue;
            pairs.push_back({"corpus " + project, read_whole_file(entry.path()), read_whole_file(implementation)});
            break;
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const auto& left, const auto& right) { return left.name < right.name; });
    return pairs;
}

// Standard output while it lives.
class CapturedOutput {
public:
    CapturedOutput() : previous_(std::cout.rdbuf(captured_.rdbuf())) {}
    ~CapturedOutput() { std::cout.rdbuf(previous_); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
    std::string text() const { return captured_.str(); }

private:
    std::ostringstream captured_;
    std::streambuf* previous_;
};

std::string replaced_all(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Where two texts first differ, for a readable failure.
std::string first_difference(const std::string& expected, const std::string& actual) {
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    const std::size_t from = at < 80 ? 0 : at - 80;
    return "at byte " + std::to_string(at) + "\n--- reference:\n" + expected.substr(from, 200) + "\n--- tool:\n" +
           actual.substr(from, 200);
}

// The comparison is about content; flushing each of the thousands of writes to the disk would
// only make it take minutes.
class UnflushedDisk final : public testing::ForwardingDisk {
public:
    void replace_file(const std::string& path, std::string_view content) override { write_whole_file(path, content); }
};

bool holds(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Where the reference's header patch finds what the header's structure says: an interface of
// AppDelegate with the superclass NSObject and a protocol list, and an import run.
bool reference_header_applies(const DelegatePair& pair) {
    static const Regex interface_pattern(R"(@interface\s+AppDelegate\s*:\s*NSObject\s*<[^>]+>)");
    static const Regex import_pattern(R"(#import\s+[<"][\w/]+\.h[">])");
    const std::string text = with_lf_line_ends(pair.header);
    return (holds(text, "BridgeFileDelegate") || interface_pattern.found_in(text)) && import_pattern.found_in(text);
}

// Where the reference's launch pattern takes the class's launch method whole: no "}" in its body
// before a closing "return YES;", and no copy of it in a preprocessor branch.
bool reference_launch_step_applies(const std::string& text, const ObjcBlock& delegate) {
    static const Regex launch_pattern(
        R"(^-\s*\(BOOL\)application\s*:\s*\(UIApplication\s*\*\s*\)application\s*didFinishLaunchingWithOptions\s*:)"
        R"(\s*\(NSDictionary\s*\*\s*\)launchOptions\s*{[^}]*?\n\s*return\s+YES;\s*\n\s*}$)",
        RegexFlags::dot_all);
    if (!delegate.skipped_methods.empty()) return false;
    const ObjcMethod* launch = delegate.definition_of("application:didFinishLaunchingWithOptions:");
    return !launch ||
           launch_pattern.found_in(std::string_view(text).substr(launch->start, launch->end - launch->start));
}

// Sources on which the text searches of the reference find what the structure says: the class's
// implementation first, an #include line, no method of either edition's block or older URL
// method, each lifecycle method once, spelled as the reference's table spells it with "{" on its
// line, a launch method the reference's pattern takes whole, and nothing of the bridge yet.
bool reference_applies(const DelegatePair& pair) {
    const std::string text = with_lf_line_ends(pair.implementation);
    const std::vector<ObjcBlock> blocks = objc_blocks(text);
    if (blocks.empty() || blocks.front().kind != ObjcBlockKind::implementation || blocks.front().category ||
        blocks.front().class_name != "AppDelegate" || blocks.front().end >= text.size() ||
        line_start_of(text, blocks.front().end) != blocks.front().end)
        return false;
    if (!reference_header_applies(pair) || !reference_launch_step_applies(text, blocks.front())) return false;
    if (!holds(text, "#include") || holds(text, "JsbBridge") || holds(text, "callbackFunctionWithData") ||
        holds(text, "AUTO-ADDED"))
        return false;
    std::set<std::string> seen;
    for (const ObjcMethod& method : blocks.front().methods) {
        if (!method.defined()) continue;
        const std::string& selector = method.selector;
        for (const char* edition_selector :
             {"application:continueUserActivity:restorationHandler:", "application:openURL:options:",
              "application:didRegisterForRemoteNotificationsWithDeviceToken:",
              "application:openURL:sourceApplication:annotation:", "application:didReceiveRemoteNotification:",
              "application:didReceiveRemoteNotification:fetchCompletionHandler:", "application:handleOpenURL:"}) {
            if (selector == edition_selector) return false;
        }
        const std::string signature = text.substr(method.start, method.open_brace - method.start);
        if (selector == "application:didFinishLaunchingWithOptions:") {
            if (signature != launch_signature + " " || !seen.insert(selector).second) return false;
        } else if (selector.starts_with("application") && selector.find(':') == selector.size() - 1) {
            if (signature != "- (void)" + selector + "(UIApplication *)application " || !seen.insert(selector).second)
                return false;
        }
    }
    return true;
}

template <typename Handler>
void compare_with_reference(const char* edition, const std::vector<DelegatePair>& pairs) {
    TemporaryFolder root;
    const fs::path tool_root = root.path() / "tool";
    const fs::path reference_root = root.path() / "reference";
    std::string folders;
    for (std::size_t index = 0; index < pairs.size(); ++index) {
        for (const fs::path& tree : {tool_root, reference_root}) {
            write_whole_file(tree / std::to_string(index) / "AppDelegate.h", pairs[index].header);
            write_whole_file(tree / std::to_string(index) / "AppDelegate.mm", pairs[index].implementation);
        }
        folders += " '" + (reference_root / std::to_string(index)).string() + "'";
    }
    const fs::path script = testing::source_root() / "tests" / "reference" / "appdelegate_patches.py";
    const fs::path reference_output = root.path() / "reference-output";
    const std::string command =
        "python3 '" + script.string() + "' " + edition + folders + " > '" + reference_output.string() + "'";

    UnflushedDisk unflushed;
    const ScopedDisk scoped(unflushed);
    std::vector<std::string> after_first_run(pairs.size());
    std::size_t compared = 0;
    for (int run = 1; run <= 3; ++run) {
        CapturedOutput output;
        for (std::size_t index = 0; index < pairs.size(); ++index) {
            try {
                Handler().update_delegate_code((tool_root / std::to_string(index)).string());
            } catch (const Error& error) {
                ADD_FAILURE() << pairs[index].name << ": " << error.what();
            }
        }
        const std::string tool_output = output.text();
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(replaced_all(read_whole_file(reference_output), reference_root.string(), tool_root.string()),
                  tool_output)
            << "run " << run;

        for (std::size_t index = 0; index < pairs.size(); ++index) {
            const fs::path tool = tool_root / std::to_string(index);
            const fs::path reference = reference_root / std::to_string(index);
            std::string both_files;
            for (const char* file : {"AppDelegate.h", "AppDelegate.mm"}) {
                const std::string actual = read_whole_file(tool / file);
                both_files += actual;
                if (run != 1 || !reference_applies(pairs[index])) continue;
                ++compared;
                const std::string expected = read_whole_file(reference / file);
                EXPECT_TRUE(expected == actual) << edition << ", " << pairs[index].name << ", run " << run << ", "
                                                << file << ": " << first_difference(expected, actual);
            }
            if (run == 1) {
                after_first_run[index] = both_files;
            } else {
                EXPECT_EQ(both_files, after_first_run[index]) << pairs[index].name << ": run " << run << " changed it";
            }
        }
    }
    std::cout << edition << ": " << compared / 2 << " of " << pairs.size() << " pairs compared with the reference\n";
    EXPECT_GT(compared, 0u);
}

class ReferenceComparison : public ::testing::Test {
protected:
    void SetUp() override {
        if (!python_available()) GTEST_SKIP() << "python3 is not installed; the reference comparison needs it";
    }
};

TEST_F(ReferenceComparison, GeneratedVariantsInBothEditions) {
    const std::vector<DelegatePair> pairs = generated_pairs(1000);
    compare_with_reference<deal_china_sdk>("china", pairs);
    compare_with_reference<deal_oversea_sdk>("oversea", pairs);
}

TEST_F(ReferenceComparison, CorpusPairsInBothEditions) {
    const fs::path corpus = testing::corpus_folder();
    if (corpus.empty()) GTEST_SKIP() << "the shared corpus (../shared/corpus beside the repository) is absent";
    const std::vector<DelegatePair> pairs = corpus_pairs(corpus);
    ASSERT_FALSE(pairs.empty());
    compare_with_reference<deal_china_sdk>("china", pairs);
    compare_with_reference<deal_oversea_sdk>("oversea", pairs);
}

}  // namespace
}  // namespace sdkwire
