/*
 * Reads the property list and warns when its top level lacks the scene manifest key; only the
 * presence of the key counts, not its contents, and the file is left unchanged.
 */
#include "source_patches/scene_life_cycle.h"

#include "platform/plist/plist_reader.h"
#include "record/run_notes.h"

namespace sdkwire {

void warn_without_scene_life_cycle(const std::string& plist_path) {
    if (read_property_list(plist_path).contains("UIApplicationSceneManifest")) return;
    warn({"no_scene_life_cycle", plist_path,
          "the app has no UIApplicationSceneManifest, so it does not use scenes: built with the iOS 27 SDK it stops "
          "at launch (\"UIScene life cycle is required for apps built with this SDK\"); Apple's TN3187 tells how to "
          "move to scenes"});
}

}  // namespace sdkwire
