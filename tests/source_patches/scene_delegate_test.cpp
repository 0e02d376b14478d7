// A scene-based app hears URLs, user activities and its active and background events in its scene
// delegate: the run forwards them there to SDKManager, once, and says where it cannot.

#include "source_patches/scene_delegate.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "platform/plist/plist_reader.h"
#include "support/example_engine.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

using json = nlohmann::json;

bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::string scene_plist =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>UIApplicationSceneManifest</key><dict><key>UISceneConfigurations</key><dict>"
    "<key>UIWindowSceneSessionRoleApplication</key><array><dict><key>UISceneDelegateClassName</key>"
    "<string>$(PRODUCT_MODULE_NAME).SceneDelegate</string></dict></array></dict></dict></dict></plist>\n";

TEST(SceneDelegate, TheClassIsTheOneTheCodeSetsElseTheOneTheInfoPlistNames) {
    const PlistDictionary info_plist = parse_property_list(scene_plist, "Info.plist");
    EXPECT_TRUE(uses_scenes(info_plist, ""));
    const std::string configuring =
        "@implementation AppDelegate\n- (UISceneConfiguration *)application:(UIApplication *)a\n"
        "configurationForConnectingSceneSession:(UISceneSession *)s options:(UISceneConnectionOptions *)o {\n"
        "    // c.delegateClass = [Old class];\n    c.delegateClass = [GameScene class];\n    return c;\n}\n@end\n";
    EXPECT_EQ(scene_delegate_class(configuring, info_plist), "GameScene");
    for (const char* setting :
         {"c.delegateClass = GameScene.class;", "c.delegateClass = NSClassFromString(@\"GameScene\");",
          "c.delegateClass = NSClassFromString( @\"GameScene\" );"}) {
        std::string code = configuring;
        code.replace(code.find("c.delegateClass = [GameScene class];"), 36, setting);
        EXPECT_EQ(scene_delegate_class(code, info_plist), "GameScene") << setting;
    }
    EXPECT_EQ(scene_delegate_class("@implementation AppDelegate\n@end\n", info_plist),
              "$(PRODUCT_MODULE_NAME).SceneDelegate");
    EXPECT_TRUE(is_swift_class_name("$(PRODUCT_MODULE_NAME).SceneDelegate"));
    EXPECT_EQ(scene_delegate_class("", PlistDictionary{}), std::nullopt);
    EXPECT_FALSE(uses_scenes(PlistDictionary{}, ""));
}

TEST(SceneDelegate, ForwardsEachEventOnceWhereTheSceneHearsIt) {
    const std::string text =
        "#import \"GameScene.h\"\n\n@implementation GameScene\n"
        "- (void)scene:(UIScene *)scene willConnectToSession:(UISceneSession *)session "
        "options:(UISceneConnectionOptions *)opts {\n    if (!scene) return;\n    [self start];\n}\n\n"
        "- (void)sceneDidBecomeActive:(UIScene *)s {\n    AppDelegate *app = (AppDelegate *)[UIApplication "
        "sharedApplication]"
        ".delegate;\n    [app applicationDidBecomeActive:UIApplication.sharedApplication];\n}\n\n"
        "- (void)sceneWillEnterForeground:(UIScene *)s {\n    [[SDKWrapper shared] "
        "applicationWillEnterForeground:nil];\n}\n\n"
        "- (void)sceneWillResignActive:(UIScene *)s { [self pause]; }\n@end\n";
    const PatchedText patched = patch_scene_delegate_text(text, "GameScene", true);
    const std::string& out = patched.text;
    EXPECT_TRUE(out.starts_with("#import \"GameScene.h\"\n#import \"SDKManager.h\"\n")) << out;
    // The connection's URLs and activities after the method's own code, through its own parameter.
    EXPECT_TRUE(holds(out, "    [self start];\n    for (UIOpenURLContext *context in opts.URLContexts) {\n")) << out;
    EXPECT_TRUE(holds(out, "    for (NSUserActivity *activity in opts.userActivities) {\n")) << out;
    // Relayed to the app delegate already: nothing, so the SDK hears it once; a send to any other
    // receiver is no relay.
    EXPECT_EQ(out.find("[SDKManager.getInstance applicationDidBecomeActive:"), std::string::npos) << out;
    EXPECT_TRUE(holds(out,
                      "- (void)sceneWillEnterForeground:(UIScene *)s {\n    [SDKManager.getInstance "
                      "applicationWillEnterForeground:UIApplication.sharedApplication];\n"))
        << out;
    EXPECT_EQ(events_relayed_to_app_delegate(text, "GameScene"),
              std::vector<std::string_view>{"applicationDidBecomeActive:"});
    // A body on the brace's line gets its call on a line of its own.
    EXPECT_TRUE(holds(out, "- (void)sceneWillResignActive:(UIScene *)s {\n    [SDKManager.getInstance "
                           "applicationWillResignActive:UIApplication.sharedApplication];\n [self pause]; }"))
        << out;
    // The missing methods, before the class's @end.
    for (const char* added :
         {"- (void)scene:(UIScene *)scene openURLContexts:", "- (void)scene:(UIScene *)scene continueUserActivity:",
          "- (void)sceneDidEnterBackground:"}) {
        EXPECT_TRUE(holds(out, added)) << added;
    }
    EXPECT_TRUE(out.ends_with("}\n\n@end\n")) << out;
    // A nil value never goes into the options.
    EXPECT_TRUE(holds(out, "if (context.options.annotation) urlOptions[UIApplicationOpenURLOptionsAnnotationKey] ="));

    const PatchedText again = patch_scene_delegate_text(out, "GameScene", true);
    EXPECT_EQ(again.text, out);
    for (const SourcePatchStep& step : again.steps) EXPECT_EQ(step.outcome, PatchOutcome::already_present) << step.patch;
}

// The engine's next template relays every scene event to the app delegate, and a connection's URLs
// and activities to its own methods: each reaches the SDK through the app delegate, so the scene
// delegate gets no SDK call at all.
TEST(SceneDelegate, ARelayOfEveryEventGetsNoCallOfItsOwn) {
    const std::string relay = "[(AppDelegate *)UIApplication.sharedApplication.delegate ";
    std::string text =
        "@implementation SceneDelegate\n"
        "- (void)scene:(UIScene *)scene willConnectToSession:(UISceneSession *)session "
        "options:(UISceneConnectionOptions *)connectionOptions {\n"
        "    [self scene:scene openURLContexts:connectionOptions.URLContexts];\n"
        "    for (NSUserActivity *activity in connectionOptions.userActivities) {\n"
        "        [self scene:scene continueUserActivity:activity];\n    }\n}\n"
        "- (void)scene:(UIScene *)scene openURLContexts:(NSSet<UIOpenURLContext *> *)URLContexts {\n"
        "    for (UIOpenURLContext *context in URLContexts) {\n        " +
        relay +
        "application:UIApplication.sharedApplication openURL:context.URL options:@{}];\n    }\n}\n"
        "- (void)scene:(UIScene *)scene continueUserActivity:(NSUserActivity *)userActivity {\n    " +
        relay +
        "application:UIApplication.sharedApplication continueUserActivity:userActivity restorationHandler:nil];\n}\n";
    for (const char* event : {"WillResignActive", "DidBecomeActive", "WillEnterForeground", "DidEnterBackground"}) {
        text += std::string("- (void)scene") + event + ":(UIScene *)scene {\n    " + relay + "application" + event +
                ":UIApplication.sharedApplication];\n}\n";
    }
    text += "@end\n";
    const PatchedText patched = patch_scene_delegate_text(text, "SceneDelegate", false);
    EXPECT_EQ(patched.text, text);
    EXPECT_EQ(events_relayed_to_app_delegate(text, "SceneDelegate").size(), 6u);

    // Where the connection hands on only its URLs, its activities get the SDK call.
    std::string urls_only = text;
    const std::string activities =
        "    for (NSUserActivity *activity in connectionOptions.userActivities) {\n"
        "        [self scene:scene continueUserActivity:activity];\n    }\n";
    urls_only.erase(urls_only.find(activities), activities.size());
    const std::string out = patch_scene_delegate_text(urls_only, "SceneDelegate", false).text;
    EXPECT_TRUE(holds(out,
                      "openURLContexts:connectionOptions.URLContexts];\n"
                      "    for (NSUserActivity *activity in connectionOptions.userActivities) {\n"
                      "        [SDKManager.getInstance application:"))
        << out;
    EXPECT_FALSE(holds(out, "in connectionOptions.URLContexts")) << out;
}

// Through the binary: the scene delegate's own file is part of the run: refused before anything
// is touched when it cannot be read as text, patched and listed in the report otherwise; a scene
// delegate the run cannot reach is warned of.
TEST(SceneDelegate, ItsOwnFileIsPartOfTheRun) {
    for (const std::string edition : {"0", "1"}) {
        SCOPED_TRACE("edition " + edition);
        testing::TemporaryFolder folder;
        const testing::EngineFiles files(folder.path() / "lumen");
        testing::copy_example(files.root);
        std::string plist = testing::read_whole_file(files.plist);
        plist.insert(plist.rfind("</dict>"),
                     "<key>UIApplicationSceneManifest</key><dict><key>UISceneConfigurations</key><dict>"
                     "<key>UIWindowSceneSessionRoleApplication</key><array><dict><key>UISceneDelegateClassName</key>"
                     "<string>GameScene</string></dict></array></dict></dict>\n");
        testing::write_whole_file(files.plist, plist);
        const auto scene_file = files.engine_ios / "GameScene.m";

        // No such class anywhere: a warning naming it.
        auto result = testing::run_on_example(files, edition);
        ASSERT_EQ(result.exit_status, 0) << result.standard_error;
        EXPECT_TRUE(holds(result.standard_error, "warning: " + files.plist.string() +
                                                     ": the app uses scenes, but its scene delegate GameScene"))
            << result.standard_error;

        const std::string scene_source = "#import <UIKit/UIKit.h>\n\n@implementation GameScene\n@end\n";
        testing::write_whole_file(scene_file, "@implementation GameScene\n\xff\n@end\n");
        const auto before = testing::snapshot_of(files.root);
        result = testing::run_on_example(files, edition);
        EXPECT_EQ(result.exit_status, 1);
        EXPECT_TRUE(holds(result.standard_error, scene_file.string() + ":")) << result.standard_error;
        EXPECT_EQ(testing::differing_paths(before, testing::snapshot_of(files.root)), std::vector<std::string>{});

        testing::write_whole_file(scene_file, scene_source);
        const auto report = folder.path() / "report.json";
        result = testing::run_on_example(files, edition, {{"SDKWIRE_REPORT", report.string()}});
        ASSERT_EQ(result.exit_status, 0) << result.standard_error;
        EXPECT_EQ(testing::without_scene_warning(result.standard_error), "");
        const std::string patched = testing::read_whole_file(scene_file);
        EXPECT_TRUE(patched.starts_with("#import <UIKit/UIKit.h>\n#import \"SDKManager.h\"\n")) << patched;
        EXPECT_TRUE(holds(patched, "openURLContexts:")) << patched;
        EXPECT_TRUE(holds(testing::read_whole_file(report), "\"file\": \"" + scene_file.string() + "\""));
    }
}

// An app that does not use scenes stops at launch once built with the iOS 27 SDK: a run says so
// once, naming the Info.plist, and says nothing where the app has a scene manifest.
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(SceneLifeCycle, AnAppWithoutScenesIsWarnedOfOnceInBothEditions) {
    for (const bool with_manifest : {false, true}) {
        for (const std::string edition : {"0", "1"}) {
            SCOPED_TRACE((with_manifest ? "with a scene manifest, edition " : "without, edition ") + edition);
            testing::TemporaryFolder folder;
            const testing::EngineFiles files(folder.path() / "lumen");
            testing::copy_example(files.root);
            if (with_manifest) {
                std::string plist = testing::read_whole_file(files.plist);
                plist.insert(plist.rfind("</dict>"),
                             "\t<key>UIApplicationSceneManifest</key>\n\t<dict>\n\t\t<key>UIApplicationSupportsMultipleScenes"
                             "</key>\n\t\t<false/>\n\t</dict>\n");
                testing::write_whole_file(files.plist, plist);
            }
            const auto report_path = folder.path() / "report.json";
            const auto result = testing::run_on_example(files, edition, {{"SDKWIRE_REPORT", report_path.string()}});
            ASSERT_EQ(result.exit_status, 0) << result.standard_error;
            // A manifest that names no scene delegate does not count as using scenes.
            const std::string found =
                with_manifest ? "the app's UIApplicationSceneManifest names no scene delegate class (in a "
                                "UIWindowSceneSessionRoleApplication configuration, or set by AppDelegate.mm's "
                                "application:configurationForConnectingSceneSession:options:), so it does not count "
                                "as using scenes"
                              : "the app has no UIApplicationSceneManifest, so it does not use scenes";
            const std::string line = "sdkwire: warning: " + files.plist.string() + ": " + found +
                                     ": built with the iOS 27 SDK it stops at launch (\"UIScene life cycle is "
                                     "required for apps built with this SDK\"); SDKWIRE_SCENES=adopt has the run "
                                     "adopt the scene life cycle in AppDelegate.mm and the Info.plist, and Apple's "
                                     "TN3187 tells how to move to scenes by hand\n";
            EXPECT_EQ(count_of(result.standard_error, line), 1u) << result.standard_error;
            const json report = json::parse(testing::read_whole_file(report_path));
            std::size_t reported = 0;
            for (const json& warning : report.at("warnings")) reported += warning.at("kind") == "no_scene_life_cycle";
            EXPECT_EQ(reported, 1u);
        }
    }
}

}  // namespace
}  // namespace sdkwire
