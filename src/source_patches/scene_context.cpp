/*
 * Works out, before any patching, how an app hears its events, and records the outcome in a
 * SceneContext without writing to disk. scene_context classifies the run's own class in
 * AppDelegate.mm and the app's scene life cycle, then takes the first case that fits: the adopted
 * class, a manifest left over from it, no usable scenes, or the app's own scene delegate.
 * lifecycle_methods_needed reads the filled context, chiefly its relaying text and class, so it
 * comes after. scene_delegate_file answers a narrower question straight from the files and turns
 * an Error into nothing, where scene_context lets it reach the caller.
 */
#include "source_patches/scene_context.h"

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "platform/fs/paths.h"
#include "platform/plist/plist_reader.h"
#include "platform/text/source_text.h"
#include "source_patches/lifecycle_forwarding.h"
#include "source_patches/scene_delegate.h"

namespace sdkwire {
namespace {

// X.mm, else X.m, beside AppDelegate.mm.
std::optional<std::string> own_file_of(const DelegateSources& sources, const std::string& class_name) {
    const std::string folder = textual_parent(sources.implementation);
    for (const char* extension : {".mm", ".m"}) {
        // Only the file's name is matched, so SceneDelegate finds SceneDelegate.mm even if that
        // file does not hold the class; patch_scene_delegate_text reports that case as a step not
        // found.
        const std::string path = join_path(folder, class_name + extension);
        if (disk().kind_of(path) != PathKind::nothing) return path;
    }
    return std::nullopt;
}

// `class_name` empty: no class is named.
RunWarning scene_delegate_not_found(const std::string& plist_path, const std::string& class_name) {
    // A Swift name such as $(PRODUCT_MODULE_NAME).SceneDelegate arrives here non-empty, so it gets
    // the second wording, which shows the name.
    const std::string where =
        class_name.empty()
            ? "neither AppDelegate.mm's application:configurationForConnectingSceneSession:options: nor the "
              "Info.plist's "
              "scene configuration names its scene delegate class"
            : "its scene delegate " + class_name +
                  " is in none of AppDelegate.mm and its own .mm or .m file beside it (a Swift class, say)";
    return RunWarning{"scene_delegate_not_found", plist_path,
                      "the app uses scenes, but " + where +
                          ", so the SDK hears no URL and no scene event: forward scene:openURLContexts:, "
                          "scene:continueUserActivity:, scene:willConnectToSession:options: and the active and "
                          "background events to SDKManager there by hand"};
}

// `found` must not be SceneLifeCycle::scenes: every value but none gets the wording for a manifest
// without a delegate.
RunWarning no_scene_life_cycle(const std::string& plist_path, SceneLifeCycle found) {
    const std::string what = found == SceneLifeCycle::none
                                 ? "the app has no UIApplicationSceneManifest, so it does not use scenes"
                                 : "the app's UIApplicationSceneManifest names no scene delegate class (in a "
                                   "UIWindowSceneSessionRoleApplication configuration, or set by AppDelegate.mm's "
                                   "application:configurationForConnectingSceneSession:options:), so it does not "
                                   "count as using scenes";
    return RunWarning{"no_scene_life_cycle", plist_path,
                      what +
                          ": built with the iOS 27 SDK it stops at launch (\"UIScene life cycle is required for "
                          "apps built with this SDK\"); SDKWIRE_SCENES=adopt has the run adopt the scene life "
                          "cycle in AppDelegate.mm and the Info.plist, and Apple's TN3187 tells how to move to "
                          "scenes by hand"};
}

// The pointer is into `dictionary` and holds only while that lives unchanged. A missing key gives
// nullptr, so callers test the pointer, then the type, before they read the value.
const PlistValue* entry(const PlistDictionary& dictionary, std::string_view key) {
    const auto found = dictionary.find(key);
    return found == dictionary.end() ? nullptr : &found->second;
}

// A storyboard that UIKit would build the window from: the app's main one, or a scene
// configuration's.
std::optional<std::string> storyboard_key(const PlistDictionary& info_plist) {
    if (info_plist.contains("UIMainStoryboardFile")) return "UIMainStoryboardFile";
    const PlistValue* manifest = entry(info_plist, "UIApplicationSceneManifest");
    // A manifest of another shape counts as having no storyboard; it does not stop the run.
    if (!manifest || !manifest->is<PlistDictionary>()) return std::nullopt;
    const PlistValue* configurations = entry(manifest->as<PlistDictionary>(), "UISceneConfigurations");
    if (!configurations || !configurations->is<PlistDictionary>()) return std::nullopt;
    // Every role is searched, not just the application one that the delegate class lookup reads.
    for (const auto& [role, list] : configurations->as<PlistDictionary>()) {
        if (!list.is<PlistArray>()) continue;
        for (const PlistValue& configuration : list.as<PlistArray>()) {
            if (configuration.is<PlistDictionary>() &&
                configuration.as<PlistDictionary>().contains("UISceneStoryboardFile"))
                return "UISceneStoryboardFile";
        }
    }
    return std::nullopt;
}

// Adoption asked for: the checks that make it sound, each a stop before anything is touched.
void check_adoption(const DelegateSources& sources, const std::string& plist_path, const PlistDictionary& info_plist,
                    std::string_view header, std::string_view implementation, AdoptedClass found) {
    // Checked first because a second @implementation of the same name in one file would not
    // compile.
    if (found == AdoptedClass::foreign) {
        throw Error::at(sources.implementation,
                        "defines a class " + std::string(adopted_scene_delegate_class) +
                            " that is not sdkwire's, so SDKWIRE_SCENES=adopt cannot add its own; rename that class, "
                            "or leave SDKWIRE_SCENES unset");
    }
    if (!app_delegate_has_window(header, implementation)) {
        throw Error::at(sources.implementation,
                        "AppDelegate has no window (no @synthesize window, no window property and no window method "
                        "in AppDelegate.h or AppDelegate.mm), so SDKWIRE_SCENES=adopt has no window to show in the "
                        "scene; give AppDelegate the window its launch method makes, or leave SDKWIRE_SCENES unset");
    }
    if (const auto key = storyboard_key(info_plist)) {
        throw Error::at(plist_path, "has " + *key +
                                        ", so UIKit would build the window from a storyboard and SDKWIRE_SCENES=adopt "
                                        "would show another; move that app to scenes by hand, or leave SDKWIRE_SCENES "
                                        "unset");
    }
}

}  // namespace

// The cases are tried in order and each returns its own context, so a later case may rely on the
// earlier ones having been ruled out.
SceneContext scene_context(const DelegateSources& sources, const std::string& plist_path, std::string_view header,
                           std::string_view implementation, ScenesRequest request) {
    SceneContext context;
    const PlistDictionary info_plist = read_property_list(plist_path);
    const AdoptedClass adopted = adopted_class_in(implementation);
    const SceneLifeCycle found = scene_life_cycle(info_plist, implementation);
    // An edited class still counts as adopted: otherwise a run asked to adopt would append a
    // second class beside the one the user changed.
    const bool adopted_before = adopted == AdoptedClass::run || adopted == AdoptedClass::edited;
    // The request matters only here. An app that already uses scenes keeps its own scene delegate
    // even where adoption is asked for.
    if (!adopted_before && found != SceneLifeCycle::scenes && request == ScenesRequest::adopt) {
        // Throws where adoption cannot work, so `adopt` is set only once every check has passed.
        check_adoption(sources, plist_path, info_plist, header, implementation, adopted);
        context.adopt = true;
    }
    if (adopted_before || context.adopt) {
        // The class reaches the app delegate's methods, which the edition's patches wire: it gets no
        // SDK call of its own. The engine writes the Info.plist anew from its template, so every run
        // puts the manifest back.
        context.uses_scenes = true;
        context.manifest = adopted_scene_manifest();
        // Where the run is still to append the class, `implementation` does not hold it yet, so
        // the text to look for relays in is the one that will be written. `class_name` stays
        // empty, which marks that there is no scene delegate to patch.
        context.relaying_text = std::string(adopted_scene_delegate_text());
        context.relaying_class = std::string(adopted_scene_delegate_class);
        if (adopted == AdoptedClass::edited) {
            context.warnings.push_back(RunWarning{
                "scene_delegate_edited", sources.implementation,
                std::string(adopted_scene_delegate_class) +
                    " between its BEGIN and END lines is not as sdkwire writes it, so it stays as it is: check that "
                    "it still shows the window and relays every scene event to the app delegate"});
            // An edited class may relay fewer events than the run's own, so the relays are read
            // from what the file really holds.
            context.relaying_text = std::string(implementation);
        }
        return context;
    }
    const PlistValue* manifest = entry(info_plist, "UIApplicationSceneManifest");
    // The whole value is compared. A manifest that differs in any entry, say by a second
    // configuration, is the app's own and is never removed here.
    if (manifest && *manifest == adopted_scene_manifest()) {
        // What is left where the class was removed: a manifest naming a class that is not there
        // stops the app at launch.
        context.remove_manifest = true;
        context.warnings.push_back(
            RunWarning{"scene_manifest_removed", plist_path,
                       "UIApplicationSceneManifest names " + std::string(adopted_scene_delegate_class) +
                           ", which no source defines any more, so it was taken out: the app does not use scenes"});
        // Passes none rather than `found`, which was worked out while the manifest was still in
        // the Info.plist.
        context.warnings.push_back(no_scene_life_cycle(plist_path, SceneLifeCycle::none));
        return context;
    }
    // `uses_scenes` stays false on this path, so lifecycle_methods_needed goes on to ask for every
    // lifecycle method in the app delegate.
    if (found != SceneLifeCycle::scenes) {
        context.warnings.push_back(no_scene_life_cycle(plist_path, found));
        return context;
    }
    // Set before the class is looked for: where its source is not found, the app still uses
    // scenes, and with `relaying_class` empty only applicationWillTerminate: is needed.
    context.uses_scenes = true;
    const std::optional<std::string> class_name = scene_delegate_class(implementation, info_plist);
    if (!class_name || is_swift_class_name(*class_name)) {
        context.warnings.push_back(scene_delegate_not_found(plist_path, class_name.value_or("")));
        return context;
    }
    // `own_file` stays empty where AppDelegate.mm implements the class, and that is how the two
    // places are told apart below.
    if (!implements_class(implementation, *class_name)) {
        context.own_file = own_file_of(sources, *class_name);
        if (!context.own_file) {
            context.warnings.push_back(scene_delegate_not_found(plist_path, *class_name));
            return context;
        }
        context.own_text = read_source_text(*context.own_file);
    }
    // Reached only once a source for the class has been settled on, so a non-empty `class_name`
    // comes with a text to patch.
    context.class_name = *class_name;
    context.relaying_text = context.own_file ? context.own_text : std::string(implementation);
    context.relaying_class = *class_name;
    return context;
}

std::vector<std::string_view> lifecycle_methods_needed(const SceneContext& scenes, bool app_known) {
    if (!app_known) return {};
    if (!scenes.uses_scenes) return {lifecycle_event_selectors.begin(), lifecycle_event_selectors.end()};
    // For example, a scene delegate that relays only sceneDidBecomeActive: gives
    // applicationWillTerminate: and applicationDidBecomeActive:.
    std::vector<std::string_view> needed = {"applicationWillTerminate:"};
    if (scenes.relaying_class.empty()) return needed;
    // The views added here point at constants in the forwarding table, not into `scenes`, so they
    // stay valid after the context is gone.
    for (const std::string_view relayed : events_relayed_to_app_delegate(scenes.relaying_text, scenes.relaying_class)) {
        needed.push_back(relayed);
    }
    return needed;
}

std::optional<std::string> scene_delegate_file(const DelegateSources& sources, const std::string& plist_path) {
    try {
        const PlistDictionary info_plist = read_property_list(plist_path);
        const std::string implementation = read_source_text(sources.implementation);
        // Any class of the adopted name in AppDelegate.mm, a foreign one included, ends the
        // search, since its source is then AppDelegate.mm itself.
        if (!uses_scenes(info_plist, implementation) || adopted_class_in(implementation) != AdoptedClass::absent)
            return std::nullopt;
        const std::optional<std::string> class_name = scene_delegate_class(implementation, info_plist);
        if (!class_name || is_swift_class_name(*class_name) || implements_class(implementation, *class_name))
            return std::nullopt;
        return own_file_of(sources, *class_name);
    } catch (const Error&) {
        // Only Error is turned into nothing; an exception of another type still reaches the
        // caller.
        return std::nullopt;
    }
}

}  // namespace sdkwire
