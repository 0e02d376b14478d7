// Every real engine AppDelegate pair of the shared corpus, patched in each edition, keeps the shape
// that Xcode needs: each selector defined once in an implementation, no method body in an
// @interface, the callback method in @implementation AppDelegate, nothing between a signature and
// its "{", and braces that balance; and its launch method, whatever it holds, sets up the bridge.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "deal_China_SDK.h"
#include "deal_Oversea_SDK.h"
#include "platform/objc/code_mask.h"
#include "platform/objc/objc_structure.h"
#include "source_patches/scene_adoption.h"
#include "support/run_binary.h"
#include "support/scoped_environment.h"
#include "support/sdk_event_count.h"
#include "support/text_checks.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::read_whole_file;
using testing::TemporaryFolder;
using testing::write_whole_file;

// What is wrong with the shape of the source, or nothing.
std::string shape_fault(const std::string& source) {
    const std::string mask = code_mask(source);
    long depth = 0;
    for (const char character : mask) {
        if (character == '{') ++depth;
        if (character == '}' && --depth < 0) return "a } closes nothing";
    }
    if (depth != 0) return "braces do not balance";
    const std::vector<ObjcBlock> blocks = objc_blocks(source);
    for (const ObjcBlock& block : blocks) {
        std::set<std::string> defined;
        for (const ObjcMethod& method : block.methods) {
            if (!method.defined()) continue;
            if (block.kind != ObjcBlockKind::implementation) return "a method body inside @interface " + block.class_name;
            const std::string kind = method.class_method ? "+" : "-";
            if (!defined.insert(kind + method.selector).second) return kind + method.selector + " defined twice";
            if (mask.substr(method.start, method.open_brace - method.start).find(';') != std::string::npos)
                return "a statement between the signature of " + method.selector + " and its {";
        }
    }
    const ObjcBlock* delegate = class_implementation(blocks, "AppDelegate");
    if (!delegate || !delegate->definition_of("callbackFunctionWithData:andParams:"))
        return "no callback method in @implementation AppDelegate";
    if (const ObjcMethod* launch = delegate->definition_of("application:didFinishLaunchingWithOptions:")) {
        const std::string_view body =
            std::string_view(source).substr(launch->open_brace, launch->end - launch->open_brace);
        if (body.find("// AUTO-ADDED BRIDGE INIT") == std::string_view::npos)
            return "no bridge set-up in the launch method";
    }
    return {};
}

// Every AppDelegate pair of the corpus: its project's name and its two sources.
struct CorpusPair {
    std::string project;
    fs::path header;
    fs::path implementation;
};

std::vector<CorpusPair> corpus_pairs(const fs::path& corpus) {
    std::vector<CorpusPair> pairs;
    for (const auto& entry : fs::directory_iterator(corpus / "appdelegate")) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with("__AppDelegate.h")) continue;
        const std::string project = file.substr(0, file.size() - 15);
        fs::path implementation = corpus / "appdelegate" / (project + "__AppDelegate.mm");
        if (!fs::exists(implementation)) implementation = corpus / "appdelegate" / (project + "__AppDelegate.m");
        if (fs::exists(implementation)) pairs.push_back({project, entry.path(), implementation});
    }
    return pairs;
}

TEST(CorpusSources, EveryPairKeepsItsShapeInBothEditions) {
    const fs::path corpus = testing::corpus_folder();
    if (corpus.empty()) GTEST_SKIP() << "the shared corpus (../shared/corpus beside the repository) is absent";
    int pairs = 0;
    for (const auto& [project, header, implementation] : corpus_pairs(corpus)) {
        ++pairs;
        for (const char edition : {'C', 'O'}) {
            SCOPED_TRACE(project + (edition == 'C' ? ", China" : ", Oversea"));
            TemporaryFolder folder;
            write_whole_file(folder.path() / "AppDelegate.h", read_whole_file(header));
            write_whole_file(folder.path() / "AppDelegate.mm", read_whole_file(implementation));
            if (edition == 'C') {
                deal_china_sdk().update_delegate_code(folder.path().string());
            } else {
                deal_oversea_sdk().update_delegate_code(folder.path().string());
            }
            EXPECT_EQ(shape_fault(read_whole_file(folder.path() / "AppDelegate.mm")), "");
        }
    }
    EXPECT_GT(pairs, 0);
}

// With SDKWIRE_SCENES=adopt, every pair whose app delegate has a window adopts the scene life cycle
// in both editions: the run's class once, the same shape, and each event UIKit reports reaches
// SDKManager once, through the class's relays and the app delegate's methods.
TEST(CorpusSources, EveryPairWithAWindowAdoptsTheSceneLifeCycle) {
    const fs::path corpus = testing::corpus_folder();
    if (corpus.empty()) GTEST_SKIP() << "the shared corpus (../shared/corpus beside the repository) is absent";
    const testing::ScopedEnvironment scenes(testing::ScopedEnvironment::Settings{{"SDKWIRE_SCENES", "adopt"}});
    int adopted = 0;
    for (const auto& [project, header, implementation] : corpus_pairs(corpus)) {
        const std::string header_text = read_whole_file(header);
        const std::string implementation_text = read_whole_file(implementation);
        if (!app_delegate_has_window(header_text, implementation_text)) continue;
        ++adopted;
        for (const char edition : {'C', 'O'}) {
            SCOPED_TRACE(project + (edition == 'C' ? ", China" : ", Oversea"));
            TemporaryFolder folder;
            write_whole_file(folder.path() / "AppDelegate.h", header_text);
            write_whole_file(folder.path() / "AppDelegate.mm", implementation_text);
            const fs::path plist = folder.path() / "Info.plist";
            write_whole_file(plist,
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict/></plist>\n");
            if (edition == 'C') {
                deal_china_sdk().update_delegate_code(folder.path().string(), plist.string());
            } else {
                deal_oversea_sdk().update_delegate_code(folder.path().string(), plist.string());
            }
            const std::string patched = read_whole_file(folder.path() / "AppDelegate.mm");
            EXPECT_EQ(shape_fault(patched), "");
            EXPECT_EQ(patched.find(adopted_scene_delegate_text()), patched.rfind(adopted_scene_delegate_text()));
            EXPECT_NE(patched.find(adopted_scene_delegate_text()), std::string::npos);
            const auto classes = testing::implementations_of({folder.path() / "AppDelegate.mm"});
            for (const testing::Event& event : testing::events_of(std::string(adopted_scene_delegate_class))) {
                EXPECT_EQ(testing::sdk_sends(classes, event.receiver, event.selector, event.sdk_selector), 1)
                    << event.receiver << " " << event.selector << " -> " << event.sdk_selector;
            }
        }
    }
    EXPECT_GT(adopted, 0);
}

// The check sees each fault it names.
TEST(CorpusSources, TheShapeCheckSeesEachFault) {
    const std::string callback = "- (void)callbackFunctionWithData:(NSString *)a andParams:(NSString *)b {\n}\n";
    const struct {
        std::string source;
        std::string fault;
    } cases[] = {
        {"@implementation AppDelegate\n" + callback + "+ (void)f {\n}\n- (void)f {\n}\n@end\n", ""},
        {"@implementation AppDelegate\n" + callback + "- (void)f {\n}\n- (void)f {\n}\n@end\n", "-f defined twice"},
        {"@interface AppDelegate ()\n- (void)f {\n}\n@end\n@implementation AppDelegate\n" + callback + "@end\n",
         "a method body inside @interface AppDelegate"},
        {"@implementation AppDelegate\n" + callback + "- (void)f:(int)a\n    [x f:a];\n{\n}\n@end\n",
         "a statement between the signature of f: and its {"},
        {"@implementation AppDelegate\n" + callback + "}\n@end\n", "a } closes nothing"},
        {"@implementation Other\n" + callback + "@end\n", "no callback method in @implementation AppDelegate"},
        {"@implementation AppDelegate\n" + callback +
             "- (BOOL)application:(id)a didFinishLaunchingWithOptions:(id)o {\n"
             "    return YES;\n}\n@end\n",
         "no bridge set-up in the launch method"},
    };
    for (const auto& c : cases) EXPECT_EQ(shape_fault(c.source), c.fault) << c.source;
}

}  // namespace
}  // namespace sdkwire
