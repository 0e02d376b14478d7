#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plist/property_list.h"
#include "source_patches/patched_text.h"

namespace sdkwire {

// In an app that uses scenes, UIKit delivers URL opens, user activities and the active and
// background events to the scene delegate, not to the app delegate: the scene delegate forwards
// them to SDKManager as the app delegate patches do.

// How the app takes part in the scene life cycle: it does where the Info.plist has
// UIApplicationSceneManifest (UIKit looks for nothing else) and either the manifest names a scene
// delegate class for the application role or AppDelegate.mm's
// application:configurationForConnectingSceneSession:options: sets one.
enum class SceneLifeCycle {
    none,                       // no manifest
    manifest_without_delegate,  // a manifest that names no scene delegate (an empty configuration, say)
    scenes,
};
SceneLifeCycle scene_life_cycle(const PlistDictionary& info_plist, std::string_view implementation);

// Whether the app's Info.plist declares the UIScene life cycle and a scene delegate is named.
bool uses_scenes(const PlistDictionary& info_plist, std::string_view implementation);

// The scene delegate class: the one that AppDelegate.mm's
// application:configurationForConnectingSceneSession:options: sets as `delegateClass` (UIKit takes
// it over the Info.plist), else the UISceneDelegateClassName of the Info.plist's first application
// scene configuration. Nothing where neither names one.
std::optional<std::string> scene_delegate_class(std::string_view implementation, const PlistDictionary& info_plist);

// The app delegate selectors to which the class's scene methods relay their events (to the app
// delegate itself, not to any other receiver): "applicationDidBecomeActive:" and the like.
std::vector<std::string_view> events_relayed_to_app_delegate(std::string_view text, std::string_view class_name);

// Whether a class name is a Swift class ("$(PRODUCT_MODULE_NAME).SceneDelegate"), whose source
// the run does not patch.
bool is_swift_class_name(std::string_view class_name);

// Whether the text holds `@implementation <class_name>`.
bool implements_class(std::string_view text, std::string_view class_name);

// The text with the class's scene methods forwarding to SDKManager: a method the class has gets the
// call first (last, for scene:willConnectToSession:options:), one it lacks is added before its
// "@end"; each unless its body already sends the call, or relays its event to the app delegate's
// counterpart (a connection: hands its URLs and activities to the app delegate or to the class's
// own methods for them). `import_sdk_manager`: the text also gets `#import "SDKManager.h"`
// after its leading imports, unless present.
PatchedText patch_scene_delegate_text(std::string_view text, std::string_view class_name, bool import_sdk_manager);

}  // namespace sdkwire
