#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/plist/property_list.h"

namespace sdkwire {

// The scene life cycle adopted for an app that has none, as the engine's next template has it:
// a scene delegate class of the run's own, appended to AppDelegate.mm, that takes the app
// delegate's window into the app's one window scene and relays every scene event to the app
// delegate, whose methods the edition's patches wire; and the Info.plist's manifest naming it.

// Whether a run adopts the scene life cycle where the app has none (SDKWIRE_SCENES).
enum class ScenesRequest { warn, adopt };

inline constexpr std::string_view adopted_scene_delegate_class = "SdkwireSceneDelegate";
inline constexpr std::string_view adopted_class_begin = "// BEGIN SDKWIRE SCENE DELEGATE";
inline constexpr std::string_view adopted_class_end = "// END SDKWIRE SCENE DELEGATE";

// The class as a run writes it, from its begin line through its end line and that line's end.
std::string_view adopted_scene_delegate_text();

// What AppDelegate.mm holds of the class.
enum class AdoptedClass {
    absent,  // no such class
    run,     // the run's, as this version writes it
    edited,  // between the run's markers, but not as a run writes it
    foreign  // a class of that name that is not the run's
};
AdoptedClass adopted_class_in(std::string_view implementation);

// AppDelegate.mm with the class appended after the "@end" of `@implementation AppDelegate`, or
// nothing where that line is not there.
std::optional<std::string> with_adopted_scene_delegate(std::string_view implementation);

// Whether the app delegate has a window for the scene: `@synthesize window`, a `window` property
// of the class in the header or AppDelegate.mm, or a `window` method.
bool app_delegate_has_window(std::string_view header, std::string_view implementation);

// UIApplicationSceneManifest as a run writes it: one window scene configuration, the run's class
// its delegate, no storyboard, one scene.
PlistValue adopted_scene_manifest();

}  // namespace sdkwire
