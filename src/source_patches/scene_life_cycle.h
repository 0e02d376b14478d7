#pragma once

#include <string>

namespace sdkwire {

// Apps built with the iOS 27 SDK must adopt the UIScene life cycle or they do not launch. A run
// warns (`no_scene_life_cycle`) when the app's Info.plist has no UIApplicationSceneManifest.
void warn_without_scene_life_cycle(const std::string& plist_path);

}  // namespace sdkwire
