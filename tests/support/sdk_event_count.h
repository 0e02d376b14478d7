#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/objc/objc_structure.h"

namespace sdkwire::testing {

// How many of an SDK's calls each event that UIKit reports reaches in patched sources: the test's
// own reading of who hears what, to prove that every event reaches SDKManager once.

// A class's implementation and the source that holds it.
struct ClassText {
    std::string text;
    ObjcBlock block;
};

// The implementations of the sources, by class.
std::map<std::string, ClassText> implementations_of(const std::vector<std::filesystem::path>& sources);

// The sends of `sdk_selector` to SDKManager that a call of `selector` on `class_name` reaches: in
// the method's body, and through the methods it sends to self and to the app delegate (the
// UIApplication's delegate, or a variable declared as an AppDelegate or an
// id<UIApplicationDelegate>). A loop's send counts once: it is once per URL or activity.
int sdk_sends(const std::map<std::string, ClassText>& classes, const std::string& class_name,
              const std::string& selector, const std::string& sdk_selector, int depth = 0);

// Each event that UIKit reports, where it reports it: to the scene delegate in an app with scenes,
// to the app delegate otherwise and for the launch and termination; and the SDK call it must reach.
struct Event {
    std::string receiver;  // "AppDelegate" or the scene delegate's class
    std::string selector;
    std::string sdk_selector;
};

// Empty `scene_delegate_class`: an app without scenes.
std::vector<Event> events_of(const std::string& scene_delegate_class);

}  // namespace sdkwire::testing
