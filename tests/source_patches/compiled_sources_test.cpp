// The patched AppDelegate sources compile: small pairs shaped as the engine sources on which the
// patches used to go wrong, run through each sequence of editions, then read by clang's
// Objective-C++ front end against stub headers. Each edition's stub SDKManager declares exactly
// the selectors that edition calls, so a call that the other edition left behind fails to compile.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "deal_China_SDK.h"
#include "deal_Oversea_SDK.h"
#include "platform/objc/objc_structure.h"
#include "source_patches/scene_adoption.h"
#include "support/run_binary.h"
#include "support/scoped_environment.h"
#include "support/sdk_event_count.h"
#include "support/text_checks.h"

namespace sdkwire {
namespace {

using testing::count_of;

namespace fs = std::filesystem;
using testing::read_whole_file;
using testing::TemporaryFolder;
using testing::write_whole_file;

constexpr const char* uikit_stub = R"(#pragma once
typedef signed char BOOL;
#define YES ((BOOL)1)
#define NO ((BOOL)0)
#define nil nullptr
#define API_AVAILABLE(...)
typedef unsigned long NSUInteger;
typedef struct { unsigned long state; id __unsafe_unretained *itemsPtr; unsigned long *mutationsPtr; unsigned long extra[5]; } NSFastEnumerationState;
typedef struct objc_selector *SEL;
@class NSString;
void NSLog(NSString *format, ...);
@protocol NSObject
- (BOOL)respondsToSelector:(SEL)selector;
- (instancetype)retain;
- (oneway void)release;
- (instancetype)autorelease;
@end
@protocol NSFastEnumeration
- (NSUInteger)countByEnumeratingWithState:(NSFastEnumerationState *)state objects:(id __unsafe_unretained [])buffer count:(NSUInteger)len;
@end
__attribute__((objc_root_class))
@interface NSObject <NSObject>
+ (instancetype)alloc;
- (instancetype)init;
+ (Class)class;
- (BOOL)isKindOfClass:(Class)aClass;
- (void)dealloc;
@end
@interface NSString : NSObject
- (BOOL)isEqualToString:(NSString *)other;
@end
@interface NSURL : NSObject
@end
@interface NSData : NSObject
@end
@interface NSUserActivity : NSObject
@end
@interface NSArray<ObjectType> : NSObject <NSFastEnumeration>
@end
@interface NSSet<ObjectType> : NSObject <NSFastEnumeration>
@end
@interface NSDictionary<KeyType, ObjectType> : NSObject
+ (instancetype)dictionaryWithObjects:(const ObjectType [])objects forKeys:(const KeyType [])keys count:(NSUInteger)count;
- (ObjectType)objectForKeyedSubscript:(KeyType)key;
@end
@interface NSMutableDictionary<KeyType, ObjectType> : NSDictionary<KeyType, ObjectType>
+ (instancetype)dictionary;
- (void)setObject:(ObjectType)object forKeyedSubscript:(KeyType)key;
@end
typedef NSString *UIApplicationOpenURLOptionsKey;
@class UIApplication, UIWindow, UIApplicationShortcutItem;
extern UIApplicationOpenURLOptionsKey const UIApplicationOpenURLOptionsSourceApplicationKey;
extern UIApplicationOpenURLOptionsKey const UIApplicationOpenURLOptionsAnnotationKey;
@protocol UIUserActivityRestoring <NSObject>
@end
@protocol UIApplicationDelegate <NSObject>
@optional
- (void)applicationWillResignActive:(UIApplication *)application;
- (void)applicationDidBecomeActive:(UIApplication *)application;
- (void)applicationWillEnterForeground:(UIApplication *)application;
- (void)applicationDidEnterBackground:(UIApplication *)application;
- (void)applicationWillTerminate:(UIApplication *)application;
- (BOOL)application:(UIApplication *)app openURL:(NSURL *)url options:(NSDictionary<UIApplicationOpenURLOptionsKey, id> *)options;
- (BOOL)application:(UIApplication *)application continueUserActivity:(NSUserActivity *)userActivity restorationHandler:(void (^)(NSArray<id<UIUserActivityRestoring>> *))restorationHandler;
- (void)application:(UIApplication *)application performActionForShortcutItem:(UIApplicationShortcutItem *)shortcutItem completionHandler:(void (^)(BOOL succeeded))completionHandler;
@property (nonatomic, strong) UIWindow *window;
@end
@interface UIResponder : NSObject
@end
@class UIWindowScene;
@interface UIWindow : UIResponder
@property (nonatomic, assign) UIWindowScene *windowScene;
- (void)makeKeyAndVisible;
@end
@interface UIApplicationShortcutItem : NSObject
@end
@interface UIApplication : UIResponder
@property (class, nonatomic, readonly) UIApplication *sharedApplication;
@property (nonatomic, readonly) id<UIApplicationDelegate> delegate;
@end
@interface UISceneSession : NSObject
@property (nonatomic, readonly) NSString *role;
@end
@interface UISceneOpenURLOptions : NSObject
@property (nonatomic, readonly) NSString *sourceApplication;
@property (nonatomic, readonly) id annotation;
@end
@interface UIOpenURLContext : NSObject
@property (nonatomic, readonly) NSURL *URL;
@property (nonatomic, readonly) UISceneOpenURLOptions *options;
@end
@interface UISceneConnectionOptions : NSObject
@property (nonatomic, readonly) NSSet<UIOpenURLContext *> *URLContexts;
@property (nonatomic, readonly) NSSet<NSUserActivity *> *userActivities;
@property (nonatomic, readonly) UIApplicationShortcutItem *shortcutItem;
@end
extern NSString *const UIWindowSceneSessionRoleApplication;
@interface UIScene : UIResponder
@end
@interface UIWindowScene : UIScene
@end
@protocol UISceneDelegate <NSObject>
@end
@protocol UIWindowSceneDelegate <UISceneDelegate>
@end
@interface UISceneConfiguration : NSObject
- (instancetype)initWithName:(NSString *)name sessionRole:(NSString *)role;
@property (nonatomic) Class delegateClass;
@end
)";

constexpr const char* bridge_file_stub = R"(#pragma once
#import <UIKit/UIKit.h>
@protocol BridgeFileDelegate <NSObject>
- (void)callbackFunctionWithData:(NSString *)funName andParams:(NSString *)params;
@end
@interface BridgeFile : NSObject
+ (instancetype)sharedInstance;
@property (nonatomic, strong) id<BridgeFileDelegate> delegate;
- (void)callIOSNative:(NSString *)name andJsonString:(NSString *)json;
@end
)";

constexpr const char* jsb_bridge_stub = R"(#pragma once
#import <UIKit/UIKit.h>
typedef void (^ICallback)(NSString *, NSString *);
@interface JsbBridge : NSObject
+ (instancetype)sharedInstance;
- (void)setCallback:(ICallback)callback;
- (bool)sendToScript:(NSString *)name arg1:(NSString *)argument;
@end
)";

// What both editions' SDKManager declares; each edition's adds its own below.
constexpr const char* sdk_manager_common = R"(#pragma once
#import <UIKit/UIKit.h>
@interface SDKManager : NSObject
@property (class, nonatomic, readonly) SDKManager *getInstance;
- (void)application:(UIApplication *)application didFinishLaunchingWithOptions:(NSDictionary *)launchOptions;
- (void)applicationWillResignActive:(UIApplication *)application;
- (void)applicationDidBecomeActive:(UIApplication *)application;
- (void)applicationWillEnterForeground:(UIApplication *)application;
- (void)applicationDidEnterBackground:(UIApplication *)application;
- (void)applicationWillTerminate:(UIApplication *)application;
- (BOOL)application:(UIApplication *)application continueUserActivity:(NSUserActivity *)userActivity restorationHandler:(void (^)(NSArray<id<UIUserActivityRestoring>> *))restorationHandler;
- (BOOL)application:(UIApplication *)app openURL:(NSURL *)url options:(NSDictionary<UIApplicationOpenURLOptionsKey, id> *)options;
- (void)application:(UIApplication *)application didRegisterForRemoteNotificationsWithDeviceToken:(NSData *)deviceToken;
)";

constexpr const char* sdk_manager_oversea_only = R"(- (BOOL)application:(UIApplication *)application openURL:(NSURL *)url sourceApplication:(NSString *)sourceApplication annotation:(id)annotation;
- (void)application:(UIApplication *)application didReceiveRemoteNotification:(NSDictionary *)userInfo;
)";

constexpr const char* header = R"(#import <UIKit/UIKit.h>

@interface AppDelegate : NSObject <UIApplicationDelegate>
@property (nonatomic, strong) UIWindow *window;
- (BOOL)handled:(NSURL *)url;
- (void)applicationDidBecomeActive:(UIApplication *)application;
@end
)";

// The implementation of a pair: the head, then `before` (blocks ahead of the class's
// implementation), then the class's methods with `methods` among them.
std::string implementation(const std::string& before, const std::string& methods,
                           const std::string& launch_opening =
                               "- (BOOL)application:(UIApplication *)application "
                               "didFinishLaunchingWithOptions:(NSDictionary *)launchOptions {") {
    return "#import \"AppDelegate.h\"\n#include \"engine/Game.h\"\n#include \"platform/apple/JsbBridge.h\"\n\n" +
           before + "@implementation AppDelegate\n\n" + launch_opening +
           "\n    [self startGame];\n    return YES;\n}\n\n- (void)startGame {\n}\n\n" +
           "- (BOOL)handled:(NSURL *)url {\n    return url != nil;\n}\n\n" +
           "- (void)applicationWillResignActive:(UIApplication *)application {\n}\n\n" + methods + "@end\n";
}

struct Fixture {
    const char* name;
    std::string implementation;
    std::string scene_delegate_class = {};  // for an app that uses scenes, as its Info.plist names it
    std::string scene_delegate_file = {};   // the scene delegate's own GameScene.mm, if any
    std::string header_text = header;       // AppDelegate.h
    bool events_counted = false;            // each event UIKit reports must reach SDKManager once
    bool adopt = false;                     // run with SDKWIRE_SCENES=adopt
    std::string info_plist_text = {};       // the Info.plist, where not made from the scene delegate class
};

// A superclass of the app delegate, as a framework's app delegate class is, with the launch
// method that a subclass hands on to.
constexpr const char* game_app_delegate_stub = R"(#pragma once
#import <UIKit/UIKit.h>
@interface GameAppDelegate : UIResponder <UIApplicationDelegate>
- (BOOL)application:(UIApplication *)application didFinishLaunchingWithOptions:(NSDictionary *)launchOptions;
@end
)";

// The header with another first line and interface line.
std::string header_with(const std::string& first_line, const std::string& interface_line) {
    std::string text = header;
    text.replace(0, text.find('\n'), first_line);
    const std::string interface = "@interface AppDelegate : NSObject <UIApplicationDelegate>";
    return text.replace(text.find(interface), interface.size(), interface_line);
}

// The app's Info.plist: with a scene manifest naming `scene_delegate_class` where there is one.
std::string info_plist(const std::string& scene_delegate_class) {
    std::string manifest;
    if (!scene_delegate_class.empty()) {
        manifest =
            "<key>UIApplicationSceneManifest</key><dict><key>UISceneConfigurations</key><dict>"
            "<key>UIWindowSceneSessionRoleApplication</key><array><dict><key>UISceneDelegateClassName</key><string>" +
            scene_delegate_class + "</string></dict></array></dict></dict>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + manifest +
           "</dict></plist>\n";
}

// A scene delegate class, its interface and implementation; `relaying`: its events go to the app
// delegate's methods, as the engines' templates do.
std::string scene_delegate(const std::string& class_name, bool relaying) {
    const std::string relay = relaying ? "    [(AppDelegate *)UIApplication.sharedApplication.delegate "
                                         "applicationDidBecomeActive:UIApplication.sharedApplication];\n"
                                       : "";
    return "@interface " + class_name + " : UIResponder <UIWindowSceneDelegate>\n@property (nonatomic, strong) "
           "UIWindow *window;\n@end\n\n@implementation " + class_name +
           "\n- (void)scene:(UIScene *)scene willConnectToSession:(UISceneSession *)session\n"
           "              options:(UISceneConnectionOptions *)options {\n"
           "    if (![scene isKindOfClass:[UIWindowScene class]]) return;\n    self.window = nil;\n}\n\n"
           "- (void)sceneDidBecomeActive:(UIScene *)scene {\n" + relay + "}\n@end\n\n";
}

// The engine's next, scene-based template: every scene event relayed to the app delegate, at
// connection through the class's own methods, the app delegate reached through a variable as well.
std::string relaying_scene_delegate(const std::string& class_name) {
    const std::string relay = "    [(AppDelegate *)UIApplication.sharedApplication.delegate ";
    std::string text = "@interface " + class_name +
                       " : UIResponder <UIWindowSceneDelegate>\n@property (nonatomic, strong) "
                       "UIWindow *window;\n@end\n\n@implementation " +
                       class_name +
                       "\n- (void)scene:(UIScene *)scene willConnectToSession:(UISceneSession *)session\n"
                       "              options:(UISceneConnectionOptions *)connectionOptions {\n"
                       "    if (![scene isKindOfClass:[UIWindowScene class]]) return;\n"
                       "    [self scene:scene openURLContexts:connectionOptions.URLContexts];\n"
                       "    for (NSUserActivity *activity in connectionOptions.userActivities) {\n"
                       "        [self scene:scene continueUserActivity:activity];\n    }\n}\n\n"
                       "- (void)scene:(UIScene *)scene openURLContexts:(NSSet<UIOpenURLContext *> *)URLContexts {\n"
                       "    AppDelegate *app = (AppDelegate *)[UIApplication sharedApplication].delegate;\n"
                       "    for (UIOpenURLContext *context in URLContexts) {\n"
                       "        [app application:UIApplication.sharedApplication openURL:context.URL "
                       "options:[NSMutableDictionary dictionary]];\n    }\n}\n\n"
                       "- (void)scene:(UIScene *)scene continueUserActivity:(NSUserActivity *)userActivity {\n" +
                       relay +
                       "application:UIApplication.sharedApplication continueUserActivity:userActivity "
                       "restorationHandler:^(NSArray<id<UIUserActivityRestoring>> *restorable) {}];\n}\n\n";
    for (const char* event : {"WillResignActive", "DidBecomeActive", "WillEnterForeground", "DidEnterBackground"}) {
        text += std::string("- (void)scene") + event + ":(UIScene *)scene {\n" + relay + "application" + event +
                ":UIApplication.sharedApplication];\n}\n\n";
    }
    return text + "@end\n\n";
}

// A scene delegate that hands its events to a wrapper of the team's own, not to the app delegate.
std::string wrapper_scene_delegate(const std::string& class_name) {
    std::string text =
        "@interface SDKWrapper : NSObject\n+ (instancetype)shared;\n"
        "- (void)applicationDidBecomeActive:(UIApplication *)application;\n"
        "- (void)applicationDidEnterBackground:(UIApplication *)application;\n@end\n\n"
        "@interface " +
        class_name + " : UIResponder <UIWindowSceneDelegate>\n@end\n\n@implementation " + class_name +
        "\n- (void)sceneDidBecomeActive:(UIScene *)scene {\n"
        "    [[SDKWrapper shared] applicationDidBecomeActive:UIApplication.sharedApplication];\n}\n\n"
        "- (void)sceneDidEnterBackground:(UIScene *)scene {\n"
        "    [[SDKWrapper shared] applicationDidEnterBackground:UIApplication.sharedApplication];\n}\n@end\n\n";
    return text;
}

// An app delegate with no lifecycle method at all.
std::string without_lifecycle_methods(const std::string& before) {
    return "#import \"AppDelegate.h\"\n#include \"engine/Game.h\"\n\n" + before +
           "@implementation AppDelegate\n\n- (BOOL)application:(UIApplication *)application "
           "didFinishLaunchingWithOptions:(NSDictionary *)launchOptions {\n    return YES;\n}\n\n"
           "- (BOOL)handled:(NSURL *)url {\n    return url != nil;\n}\n\n@end\n";
}

const std::string configuration_method =
    "- (UISceneConfiguration *)application:(UIApplication *)application\n"
    "    configurationForConnectingSceneSession:(UISceneSession *)session options:(UISceneConnectionOptions *)options {\n"
    "    UISceneConfiguration *configuration = [[UISceneConfiguration alloc] initWithName:nil sessionRole:session.role];\n"
    "    configuration.delegateClass = [SceneDelegate class];\n    return configuration;\n}\n\n";

std::vector<Fixture> fixtures() {
    const std::string open_url_two_lines =
        "- (BOOL)application:(UIApplication *)app\n            openURL:(NSURL *)link\n"
        "            options:(NSDictionary<UIApplicationOpenURLOptionsKey, id> *)opts {\n"
        "    return [self handled:link];\n}\n\n";
    return {
        {"a class extension",
         implementation("@interface AppDelegate ()\n@property (nonatomic) int count;\n@end\n\n", "")},
        {"a category of another class first",
         implementation("@implementation UIApplication (Extra)\n- (void)extra {\n}\n@end\n\n", "")},
        {"application:openURL:options: over two lines, other parameter names", implementation("", open_url_two_lines)},
        {"the token method already defined",
         implementation("",
                        "- (void)application:(UIApplication *)application\n"
                        "didRegisterForRemoteNotificationsWithDeviceToken:(NSData *)token\n{\n}\n\n")},
        {"a method that already calls the SDK",
         implementation(
             "",
             "- (BOOL)application:(UIApplication *)application openURL:(NSURL *)url "
             "options:(NSDictionary *)options {\n    if ([self handled:url]) return YES;\n"
             "    return [[SDKManager getInstance] application:application openURL:url options:options];\n}\n\n")},
        {"an older URL method alone",
         implementation("",
                        "- (BOOL)application:(UIApplication *)application openURL:(NSURL *)url "
                        "sourceApplication:(NSString *)source annotation:(id)annotation {\n"
                        "    return [self handled:url];\n}\n\n")},
        {"application:handleOpenURL: alone",
         implementation("",
                        "- (BOOL)application:(UIApplication *)application handleOpenURL:(NSURL *)url {\n"
                        "    return [self handled:url];\n}\n\n")},
        {"the fetching notification method",
         implementation("",
                        "- (void)application:(UIApplication *)application didReceiveRemoteNotification:"
                        "(NSDictionary *)info fetchCompletionHandler:(void (^)(int))handler {\n"
                        "    handler(0);\n}\n\n")},
        {"{ on the next line and a parameter named app",
         implementation("", "- (void)applicationDidEnterBackground:(UIApplication *)app\n{\n}\n\n",
                        "- (BOOL)application:(UIApplication *)application "
                        "didFinishLaunchingWithOptions:(NSDictionary *)launchOptions\n{")},
        {"a signature in a comment",
         implementation("",
                        "// - (void)applicationWillTerminate:(UIApplication *)application {\n"
                        "/* - (BOOL)application:(UIApplication *)application openURL:(NSURL *)url "
                        "options:(NSDictionary *)options */\n\n")},
        {"a scene delegate in AppDelegate.mm, named by the configuration method",
         implementation(scene_delegate("SceneDelegate", false), configuration_method), "Other", ""},
        {"a scene delegate that relays its events to the app delegate",
         implementation(
             scene_delegate("SceneDelegate", true),
             configuration_method + "- (void)applicationDidBecomeActive:(UIApplication *)application {\n}\n\n"),
         "SceneDelegate", ""},
        {"a scene delegate in its own file, named by the Info.plist", implementation("", ""), "GameScene",
         "#import \"AppDelegate.h\"\n#import \"GameScene.h\"\n\n" + scene_delegate("GameScene", false)},
        {"a launch method whose body holds braces, a block, literals and comments",
         implementation("", "",
                        "- (BOOL)application:(UIApplication *)application "
                        "didFinishLaunchingWithOptions:(NSDictionary *)launchOptions {\n"
                        "    if ([self handled:nil]) { return NO; }\n"
                        "    void (^go)(void) = ^{ [self startGame]; };\n    go();\n"
                        "    NSDictionary *none = @{}; (void)none; // {\n"
                        "    NSString *braces = @\"{}\"; (void)braces;")},
        {"a launch method returning through its superclass, in a class of another superclass",
         "#import \"AppDelegate.h\"\n\n@implementation AppDelegate\n\n"
         "- (BOOL)application:(UIApplication *)application didFinishLaunchingWithOptions:(NSDictionary *)launchOptions "
         "{\n"
         "    [self startGame];\n"
         "    return [super application:application didFinishLaunchingWithOptions:launchOptions];\n}\n\n"
         "- (void)startGame {\n}\n\n- (BOOL)handled:(NSURL *)url {\n    return url != nil;\n}\n\n@end\n",
         "", "", header_with("#import \"GameAppDelegate.h\"", "@interface AppDelegate : GameAppDelegate")},
        {"Xcode's template header: UIResponder", implementation("", ""), "", "",
         header_with("#import <UIKit/UIKit.h>", "@interface AppDelegate : UIResponder <UIApplicationDelegate>")},
        {"a header without a protocol list or an #import line", implementation("", ""), "", "",
         header_with("// The app's delegate.\n#include <UIKit/UIKit.h>", "@interface AppDelegate : UIResponder")},
        {"no interface of the class in the header: the class extension adopts the protocol",
         implementation("@interface AppDelegate : UIResponder <UIApplicationDelegate>\n@property (nonatomic, strong) "
                        "UIWindow *window;\n- (BOOL)handled:(NSURL *)url;\n@end\n\n",
                        ""),
         "", "", "#import <UIKit/UIKit.h>\n\n@class AppDelegate;\n"},
        {"branches that each end a signature with {, then a method of the edition's",
         implementation("",
                        "#if defined(__IPHONE_10_0) && __IPHONE_OS_VERSION_MAX_ALLOWED >= __IPHONE_10_0\n"
                        "- (void)finishWithHandler:(void (^)(void))completionHandler {\n#else\n"
                        "- (void)finishWithHandler:(void (^)())completionHandler {\n#endif\n"
                        "    completionHandler();\n}\n\n"
                        "- (void)application:(UIApplication *)application "
                        "didRegisterForRemoteNotificationsWithDeviceToken:(NSData *)deviceToken {\n}\n\n")},
        {"edition and lifecycle methods only in a branch not read, which the compiler takes",
         implementation(
             "",
             "#ifdef SDKWIRE_NEVER_DEFINED\n#else\n"
             "- (BOOL)application:(UIApplication *)app openURL:(NSURL *)url options:(NSDictionary *)options {\n"
             "    return [self handled:url];\n}\n\n"
             "- (void)applicationDidEnterBackground:(UIApplication *)application {\n}\n#endif\n\n")},
        {"the app's own script callback, from a C function before the class",
         implementation("static void haptic(NSString *name, NSString *argument) {\n}\n\n", "",
                        "- (BOOL)application:(UIApplication *)application "
                        "didFinishLaunchingWithOptions:(NSDictionary *)launchOptions {\n"
                        "    [[JsbBridge sharedInstance] setCallback:^(NSString *name, NSString *argument) {\n"
                        "        haptic(name, argument);\n    }];")},
        {"a scene delegate that relays every event, URLs and activities included, as the engine's next template",
         implementation(relaying_scene_delegate("SceneDelegate"), ""), "SceneDelegate", "", header, true},
        {"the same in its own file, the app delegate without lifecycle methods", without_lifecycle_methods(""),
         "GameScene", "#import \"AppDelegate.h\"\n#import \"GameScene.h\"\n\n" + relaying_scene_delegate("GameScene"),
         header, true},
        {"a scene delegate that calls a wrapper of its own",
         implementation(wrapper_scene_delegate("SceneDelegate"), ""), "SceneDelegate", "", header, true},
        {"a scene-based app whose delegates have no lifecycle methods",
         without_lifecycle_methods("@interface SceneDelegate : UIResponder "
                                   "<UIWindowSceneDelegate>\n@end\n\n@implementation SceneDelegate\n@end\n\n"),
         "SceneDelegate", "", header, true},
        {"an app without scenes or lifecycle methods", without_lifecycle_methods(""), "", "", header, true},
        {"14,142 blank lines before the template", std::string(14'142, '\n') + implementation("", ""), "", "", header,
         true},
        {"the scene life cycle adopted", implementation("", ""), "", "", header, true, true},
        {"the scene life cycle adopted, the window made in a helper of the launch method",
         implementation("", "- (void)createWindow {\n    self.window = [[UIWindow alloc] init];\n}\n\n",
                        "- (BOOL)application:(UIApplication *)application "
                        "didFinishLaunchingWithOptions:(NSDictionary *)launchOptions {\n    [self createWindow];"),
         "", "", header, false, true},
        {"the scene life cycle adopted where the manifest is empty", without_lifecycle_methods(""), "", "", header,
         true, true,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
         "version=\"1.0\"><dict><key>UIApplicationSceneManifest</key>"
         "<dict><key>UISceneConfigurations</key><dict/></dict></dict></plist>\n"},
        {"adoption asked for where the manifest names a scene delegate of the app's own",
         implementation(scene_delegate("SceneDelegate", false), ""), "SceneDelegate", "", header, true, true},
        {"no @implementation AppDelegate: the 2.x template's AppController",
         "#import \"AppDelegate.h\"\n\n@interface AppController : NSObject\n@end\n\n@implementation AppController\n"
         "- (BOOL)application:(UIApplication *)application didFinishLaunchingWithOptions:(NSDictionary *)launchOptions "
         "{\n"
         "    return YES;\n}\n@end\n"},
    };
}

// The stubs, the pair and the folder that the compiler searches.
struct EngineFolder {
    explicit EngineFolder(const Fixture& fixture) {
        write_whole_file(plist, fixture.info_plist_text.empty() ? info_plist(fixture.scene_delegate_class)
                                                                : fixture.info_plist_text);
        adopt = fixture.adopt;
        if (!fixture.scene_delegate_file.empty()) {
            write_whole_file(engine / "GameScene.mm", fixture.scene_delegate_file);
            write_whole_file(engine / "GameScene.h", "#import <UIKit/UIKit.h>\n");
        }
        write_whole_file(engine / "AppDelegate.h", fixture.header_text);
        write_whole_file(engine / "GameAppDelegate.h", game_app_delegate_stub);
        write_whole_file(engine / "AppDelegate.mm", fixture.implementation);
        write_whole_file(engine / "engine" / "Game.h", "#pragma once\n");
        write_whole_file(engine / "BridgeFile.h", bridge_file_stub);
        write_whole_file(engine / "platform" / "apple" / "JsbBridge.h", jsb_bridge_stub);
        write_whole_file(stubs / "UIKit" / "UIKit.h", uikit_stub);
    }
    TemporaryFolder folder;
    fs::path engine = folder.path() / "ios";
    fs::path stubs = folder.path() / "stubs";
    fs::path plist = folder.path() / "Info.plist";
    bool adopt = false;
    // The sources a run patches, the scene delegate's own file among them where there is one.
    std::vector<fs::path> sources() const {
        std::vector<fs::path> paths = {engine / "AppDelegate.h", engine / "AppDelegate.mm"};
        if (fs::exists(engine / "GameScene.mm")) paths.push_back(engine / "GameScene.mm");
        return paths;
    }
};

// Runs the editions in order ('C' China, 'O' Oversea).
void run_editions(const EngineFolder& folder, const std::string& editions) {
    const testing::ScopedEnvironment scenes(testing::ScopedEnvironment::Settings{
        {"SDKWIRE_SCENES", folder.adopt ? std::optional<std::string>("adopt") : std::nullopt}});
    for (const char edition : editions) {
        if (edition == 'C') {
            deal_china_sdk().update_delegate_code(folder.engine.string(), folder.plist.string());
        } else {
            deal_oversea_sdk().update_delegate_code(folder.engine.string(), folder.plist.string());
        }
    }
}

bool clang_available() { return std::system("clang --version > /dev/null 2>&1") == 0; }

// clang's verdict on AppDelegate.mm with the SDKManager of `edition`: empty when it compiles.
std::string compile_errors(const EngineFolder& folder, char edition) {
    write_whole_file(folder.engine / "SDKManager.h", std::string(sdk_manager_common) +
                                                         (edition == 'O' ? sdk_manager_oversea_only : "") + "@end\n");
    const fs::path output = folder.folder.path() / "clang-output";
#ifdef __APPLE__
    const std::string runtime;
#else
    const std::string runtime = " -fobjc-runtime=ios-15.0 -fblocks";
#endif
    std::string errors;
    for (const fs::path& source : folder.sources()) {
        if (source.extension() != ".mm") continue;
        // The engine's template compiles AppDelegate.mm without ARC; apps of their own with it.
        for (const char* arc : {" -fobjc-arc", " -fno-objc-arc"}) {
            const std::string command = "clang -fsyntax-only -x objective-c++" + std::string(arc) + runtime + " -I '" +
                                        folder.stubs.string() + "' -I '" + folder.engine.string() + "' '" +
                                        source.string() + "' > '" + output.string() + "' 2>&1";
            if (std::system(command.c_str()) == 0) continue;
            errors += std::string(arc) + ": " + read_whole_file(output) + "\n--- " + source.filename().string() +
                      ":\n" + read_whole_file(source);
        }
    }
    return errors;
}

TEST(CompiledSources, EverySequenceOfEditionsCompilesAndEqualsOneRunOfTheLast) {
    if (!clang_available()) GTEST_SKIP() << "clang is not installed; the compile check needs it";
    for (const Fixture& fixture : fixtures()) {
        for (const std::string editions : {"C", "O", "CC", "OO", "CO", "OC", "COC"}) {
            SCOPED_TRACE(std::string(fixture.name) + ", editions " + editions);
            EngineFolder sequence(fixture);
            run_editions(sequence, editions);
            EXPECT_EQ(compile_errors(sequence, editions.back()), "");
            if (fixture.adopt) {
                const std::string adopted = read_whole_file(sequence.engine / "AppDelegate.mm");
                const std::size_t classes = count_of(adopted, "// BEGIN SDKWIRE SCENE DELEGATE");
                EXPECT_EQ(classes, fixture.scene_delegate_class.empty() ? 1u : 0u);
            }
            // Whatever the launch method holds, the bridge is set up in it.
            const std::vector<ObjcBlock> blocks = objc_blocks(fixture.implementation);
            const ObjcBlock* delegate = class_implementation(blocks, "AppDelegate");
            const bool has_launch_method =
                delegate && delegate->definition_of("application:didFinishLaunchingWithOptions:");
            EXPECT_EQ(read_whole_file(sequence.engine / "AppDelegate.mm").find("// AUTO-ADDED BRIDGE INIT") !=
                          std::string::npos,
                      has_launch_method);

            EngineFolder once(fixture);
            run_editions(once, editions.substr(editions.size() - 1));
            for (const fs::path& source : once.sources()) {
                EXPECT_EQ(read_whole_file(sequence.engine / source.filename()), read_whole_file(source))
                    << source.filename();
            }
        }
    }
}

TEST(CompiledSources, EachEventReachesTheSdkOnce) {
    for (const Fixture& fixture : fixtures()) {
        if (!fixture.events_counted) continue;
        for (const char edition : {'C', 'O'}) {
            SCOPED_TRACE(std::string(fixture.name) + ", edition " + edition);
            EngineFolder folder(fixture);
            run_editions(folder, std::string(1, edition));
            const std::map<std::string, testing::ClassText> classes = testing::implementations_of(folder.sources());
            // An adopted app hears its scene events in the run's own scene delegate.
            const std::string scene_class = fixture.adopt && fixture.scene_delegate_class.empty()
                                                ? "SdkwireSceneDelegate"
                                                : fixture.scene_delegate_class;
            for (const testing::Event& event : testing::events_of(scene_class)) {
                EXPECT_EQ(testing::sdk_sends(classes, event.receiver, event.selector, event.sdk_selector), 1)
                    << event.receiver << " " << event.selector << " -> " << event.sdk_selector;
            }
        }
    }
}

// The run's scene delegate compiles with no warning under -Wall, with and without ARC, so that a
// project that builds with -Werror still builds once it is adopted.
TEST(CompiledSources, TheAdoptedSceneDelegateCompilesWithoutAWarning) {
    if (!clang_available()) GTEST_SKIP() << "clang is not installed; the compile check needs it";
    TemporaryFolder folder;
    write_whole_file(folder.path() / "stubs" / "UIKit" / "UIKit.h", uikit_stub);
    write_whole_file(folder.path() / "Scene.mm",
                     "#import <UIKit/UIKit.h>\n\n" + std::string(adopted_scene_delegate_text()));
#ifdef __APPLE__
    const std::string runtime;
#else
    const std::string runtime = " -fobjc-runtime=ios-15.0 -fblocks";
#endif
    for (const char* arc : {" -fobjc-arc", " -fno-objc-arc"}) {
        const fs::path output = folder.path() / "clang-output";
        const std::string command = "clang -fsyntax-only -x objective-c++ -Wall -Werror" + std::string(arc) + runtime +
                                    " -I '" + (folder.path() / "stubs").string() + "' '" +
                                    (folder.path() / "Scene.mm").string() + "' > '" + output.string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << arc << ": " << read_whole_file(output);
    }
}

// The stubs catch what they must: the untouched pair compiles without the patches' headers, and
// a leftover Oversea call does not compile against China's SDKManager.
TEST(CompiledSources, TheStubsTellALeftoverCallOfTheOtherEdition) {
    if (!clang_available()) GTEST_SKIP() << "clang is not installed; the compile check needs it";
    EngineFolder folder(fixtures().front());
    EXPECT_EQ(compile_errors(folder, 'C'), "");
    run_editions(folder, "O");
    EXPECT_EQ(compile_errors(folder, 'O'), "");
    EXPECT_NE(compile_errors(folder, 'C'), "");
}

}  // namespace
}  // namespace sdkwire
