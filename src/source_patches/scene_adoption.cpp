/*
 * Supplies an Objective-C scene delegate as text, finds out whether a source already holds it,
 * inserts it after the app delegate class and builds the manifest that makes UIKit use it. The one
 * literal serves for both writing and recognising, so changing a single character of it makes
 * copies written earlier read as edited. The manifest and the search for a foreign class share the
 * class name constant, which must stay equal to the name the literal defines. The inserted class
 * shows the app delegate's window, so app_delegate_has_window tells whether there is one to show.
 */
#include "source_patches/scene_adoption.h"

#include <vector>

#include "platform/objc/code_mask.h"
#include "platform/objc/objc_structure.h"
#include "platform/text/regex.h"
#include "source_patches/run_text.h"

namespace sdkwire {
namespace {

// Built to compile without a warning under -Wall, with ARC and without it: no weak reference (the
// scene is kept unretained and compared by identity), the manual release only without ARC, and
// the app delegate's state methods, deprecated since the iOS 26 SDK, called with that warning off.
constexpr std::string_view class_text =
    R"(// BEGIN SDKWIRE SCENE DELEGATE
// Written by sdkwire (SDKWIRE_SCENES=adopt): the app's window shown in its scene, and every scene
// event handed to the app delegate. Remove this class, through its END line, to undo; the next
// run then takes its UIApplicationSceneManifest out of the Info.plist.
@interface SdkwireSceneDelegate : UIResponder <UIWindowSceneDelegate>
@property (nonatomic, strong) UIWindow *window;
@property (nonatomic, assign) UIScene *connectedScene;
@property (nonatomic, strong) UIApplicationShortcutItem *pendingShortcutItem;
@end

@implementation SdkwireSceneDelegate

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdeprecated-declarations"

- (void)scene:(UIScene *)scene willConnectToSession:(UISceneSession *)session
      options:(UISceneConnectionOptions *)connectionOptions {
    if (self.connectedScene != nil || ![scene isKindOfClass:[UIWindowScene class]] ||
        ![session.role isEqualToString:UIWindowSceneSessionRoleApplication]) {
        return;
    }
    id<UIApplicationDelegate> appDelegate = UIApplication.sharedApplication.delegate;
    UIWindow *window = [appDelegate respondsToSelector:@selector(window)] ? appDelegate.window : nil;
    if (window == nil) {
        NSLog(@"sdkwire: the app delegate has no window to show in its scene");
        return;
    }
    self.connectedScene = scene;
    window.windowScene = (UIWindowScene *)scene;
    self.window = window;
    [window makeKeyAndVisible];
    [self scene:scene openURLContexts:connectionOptions.URLContexts];
    for (NSUserActivity *userActivity in connectionOptions.userActivities) {
        [self scene:scene continueUserActivity:userActivity];
    }
    self.pendingShortcutItem = connectionOptions.shortcutItem;
}

- (void)scene:(UIScene *)scene openURLContexts:(NSSet<UIOpenURLContext *> *)URLContexts {
    if (scene != self.connectedScene) return;
    id<UIApplicationDelegate> appDelegate = UIApplication.sharedApplication.delegate;
    if (![appDelegate respondsToSelector:@selector(application:openURL:options:)]) return;
    for (UIOpenURLContext *context in URLContexts) {
        NSMutableDictionary<UIApplicationOpenURLOptionsKey, id> *options = [NSMutableDictionary dictionary];
        if (context.options.sourceApplication) {
            options[UIApplicationOpenURLOptionsSourceApplicationKey] = context.options.sourceApplication;
        }
        if (context.options.annotation) options[UIApplicationOpenURLOptionsAnnotationKey] = context.options.annotation;
        [appDelegate application:UIApplication.sharedApplication openURL:context.URL options:options];
    }
}

- (void)scene:(UIScene *)scene continueUserActivity:(NSUserActivity *)userActivity {
    if (scene != self.connectedScene) return;
    id<UIApplicationDelegate> appDelegate = UIApplication.sharedApplication.delegate;
    if (![appDelegate respondsToSelector:@selector(application:continueUserActivity:restorationHandler:)]) return;
    [appDelegate application:UIApplication.sharedApplication
        continueUserActivity:userActivity
          restorationHandler:^(NSArray<id<UIUserActivityRestoring>> *restorableObjects) {
            (void)restorableObjects;
          }];
}

- (void)windowScene:(UIWindowScene *)windowScene
    performActionForShortcutItem:(UIApplicationShortcutItem *)shortcutItem
               completionHandler:(void (^)(BOOL succeeded))completionHandler {
    id<UIApplicationDelegate> appDelegate = UIApplication.sharedApplication.delegate;
    if (windowScene != self.connectedScene ||
        ![appDelegate respondsToSelector:@selector(application:performActionForShortcutItem:completionHandler:)]) {
        completionHandler(NO);
        return;
    }
    [appDelegate application:UIApplication.sharedApplication
        performActionForShortcutItem:shortcutItem
                   completionHandler:completionHandler];
}

- (void)sceneDidBecomeActive:(UIScene *)scene {
    if (scene != self.connectedScene) return;
    id<UIApplicationDelegate> appDelegate = UIApplication.sharedApplication.delegate;
    if ([appDelegate respondsToSelector:@selector(applicationDidBecomeActive:)]) {
        [appDelegate applicationDidBecomeActive:UIApplication.sharedApplication];
    }
    // The shortcut that launched the app, once the engine runs.
    UIApplicationShortcutItem *shortcutItem = self.pendingShortcutItem;
    if (shortcutItem == nil) return;
#if !__has_feature(objc_arc)
    [[shortcutItem retain] autorelease];
#endif
    self.pendingShortcutItem = nil;
    [self windowScene:(UIWindowScene *)scene performActionForShortcutItem:shortcutItem
        completionHandler:^(BOOL succeeded) {
          (void)succeeded;
        }];
}

- (void)sceneWillResignActive:(UIScene *)scene {
    if (scene != self.connectedScene) return;
    id<UIApplicationDelegate> appDelegate = UIApplication.sharedApplication.delegate;
    if ([appDelegate respondsToSelector:@selector(applicationWillResignActive:)]) {
        [appDelegate applicationWillResignActive:UIApplication.sharedApplication];
    }
}

- (void)sceneWillEnterForeground:(UIScene *)scene {
    if (scene != self.connectedScene) return;
    id<UIApplicationDelegate> appDelegate = UIApplication.sharedApplication.delegate;
    if ([appDelegate respondsToSelector:@selector(applicationWillEnterForeground:)]) {
        [appDelegate applicationWillEnterForeground:UIApplication.sharedApplication];
    }
}

- (void)sceneDidEnterBackground:(UIScene *)scene {
    if (scene != self.connectedScene) return;
    id<UIApplicationDelegate> appDelegate = UIApplication.sharedApplication.delegate;
    if ([appDelegate respondsToSelector:@selector(applicationDidEnterBackground:)]) {
        [appDelegate applicationDidEnterBackground:UIApplication.sharedApplication];
    }
}

// The window stays the app delegate's, and the engine keeps running: a later connection takes it again.
- (void)sceneDidDisconnect:(UIScene *)scene {
    if (scene != self.connectedScene) return;
    self.window.windowScene = nil;
    self.connectedScene = nil;
}

#pragma clang diagnostic pop

#if !__has_feature(objc_arc)
- (void)dealloc {
    [_window release];
    [_pendingShortcutItem release];
    [super dealloc];
}
#endif

@end
// END SDKWIRE SCENE DELEGATE
)";

}  // namespace

// The view refers to a constant and stays valid for the whole run of the program. In the class it
// returns, connectedScene is set before the launch URLs and activities are replayed, because the
// methods that take them return early for any other scene. A second scene is ignored until the
// first disconnects, and since that reference is unretained, the disconnect must clear it. The
// shortcut item is cleared before it is handed on, so a later activation does not repeat it;
// without ARC it is retained first, as clearing the property may release the last reference.
std::string_view adopted_scene_delegate_text() { return class_text; }

// The marker decides before the class name does: a copy with its marker line is either the run's
// or an edited one, and a class of the same name without the marker is foreign. Only the first
// marker in the text is looked at.
AdoptedClass adopted_class_in(std::string_view implementation) {
    const std::size_t begin = implementation.find(adopted_class_begin);
    if (begin != std::string_view::npos) {
        // The comparison starts at the marker, so the literal must begin with exactly that marker.
        // It runs through the END line; a copy cut short at the end of the file gives a shorter
        // substring and counts as edited.
        return implementation.substr(begin, class_text.size()) == class_text ? AdoptedClass::run : AdoptedClass::edited;
    }
    return class_implementation(objc_blocks(implementation), adopted_scene_delegate_class) ? AdoptedClass::foreign
                                                                                           : AdoptedClass::absent;
}

// Does not look for a copy already present, so a second call on its own result would define the
// class twice; adopted_class_in tells beforehand.
std::optional<std::string> with_adopted_scene_delegate(std::string_view implementation) {
    const std::vector<ObjcBlock> blocks = objc_blocks(implementation);
    const ObjcBlock* delegate = class_implementation(blocks, "AppDelegate");
    // Without a closing "@end" there is no place outside the class, and Objective-C does not allow
    // one @implementation inside another.
    if (!delegate || delegate->end >= implementation.size()) return std::nullopt;
    // After the "@end" line, one blank line between.
    std::string text(implementation);
    // The block's offset was read from `implementation`; it holds here because `text` is still an
    // unchanged copy.
    const std::size_t after_end = next_line_of(text, delegate->end);
    // Where the file stops right at "@end" without a line end, the first "\n" ends that line and
    // the second makes the blank one. After "@end\n" a single "\n" is enough.
    std::string inserted = after_end == text.size() && !text.ends_with('\n') ? "\n\n" : "\n";
    inserted += class_text;
    // The class text ends with its own line end, so this one leaves a blank line before the code
    // that follows.
    if (after_end < text.size()) inserted += "\n";
    text.insert(after_end, inserted);
    return text;
}

// Accepts a property, a @synthesize or a getter, in the header or the implementation, since the
// inserted class asks the delegate for `window` at run time and shows nothing when it does not
// respond. A window inherited from a superclass is not seen here, as only blocks of AppDelegate
// itself are read.
bool app_delegate_has_window(std::string_view header, std::string_view implementation) {
    // Both patterns exclude ";" before the name, which keeps a match within one declaration. The
    // word boundary rejects "_window" and "mainWindow".
    static const Regex synthesized(R"(@synthesize\b[^;]*\bwindow\b)");
    // The name must be the last before the semicolon: "UIWindow *window;" matches, "UIWindow
    // *windowTwo;" does not.
    static const Regex property(R"(@property\b[^;]*\bwindow\s*;)");
    for (const std::string_view text : {header, implementation}) {
        const std::vector<ObjcBlock> blocks = objc_blocks(text);
        // The block offsets come from the text but index the mask, so the mask must keep every
        // character's position.
        const std::string mask = code_mask(text);
        for (const ObjcBlock& block : blocks) {
            // A class extension, "AppDelegate ()", has an empty category and still counts; a named
            // category is passed over.
            if (block.class_name != "AppDelegate" || (block.category && !block.category->empty())) continue;
            const std::string_view code = std::string_view(mask).substr(block.start, block.end - block.start);
            if (synthesized.found_in(code) || property.found_in(code)) return true;
            for (const ObjcMethod& method : block.methods) {
                // A class method "+ window" does not answer the question put to the delegate
                // instance, so it is not accepted.
                if (method.selector == "window" && !method.class_method) return true;
            }
        }
    }
    return false;
}

// Nested as UIKit reads it: the manifest holds the configurations, these hold a list for each
// session role, and the list has one entry. The role is the one the inserted class checks when a
// scene connects.
PlistValue adopted_scene_manifest() {
    // Built from the inside out, since each dictionary goes into the next. UIKit finds the
    // delegate class by this string at run time, so a mismatch with the class text would not show
    // up when compiling.
    PlistDictionary configuration{{"UISceneConfigurationName", "Default Configuration"},
                                  {"UISceneClassName", "UIWindowScene"},
                                  {"UISceneDelegateClassName", std::string(adopted_scene_delegate_class)}};
    PlistDictionary configurations{{"UIWindowSceneSessionRoleApplication", PlistArray{PlistValue(configuration)}}};
    // Multiple scenes are off because the inserted class serves one connected scene at a time with
    // the app's single window.
    return PlistDictionary{{"UIApplicationSupportsMultipleScenes", false},
                           {"UISceneConfigurations", PlistValue(configurations)}};
}

}  // namespace sdkwire
