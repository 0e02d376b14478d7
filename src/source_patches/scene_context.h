#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plist/property_list.h"
#include "record/run_notes.h"
#include "source_patches/scene_adoption.h"

namespace sdkwire {

// The app delegate's two sources.
struct DelegateSources {
    std::string header;          // AppDelegate.h
    std::string implementation;  // AppDelegate.mm
};

// How the app hears its events, as a run finds it before patching: through scenes or not, where
// its scene delegate is, whether the run adopts the scene life cycle for it, and what the
// Info.plist's manifest needs.
struct SceneContext {
    bool uses_scenes = false;
    std::vector<RunWarning> warnings;     // no scene life cycle, no scene delegate to patch, ...
    std::string class_name;               // the scene delegate the run patches; empty if none
    std::optional<std::string> own_file;  // its own source, where it is not in AppDelegate.mm
    std::string own_text;                 // that file's text
    std::string relaying_text;            // the source whose scene delegate relays to the app delegate
    std::string relaying_class;           // that scene delegate (the run's own, where it adopts)
    bool adopt = false;                   // the run appends its scene delegate to AppDelegate.mm
    std::optional<PlistValue> manifest;   // UIApplicationSceneManifest as the Info.plist must hold it
    bool remove_manifest = false;         // the run's manifest, left naming a class that was removed
};

// Reads the Info.plist (where `plist_path` is given) and the sources. Stops with an Error naming
// the file, before anything is touched, where adoption is asked for and cannot be sound: the app
// delegate has no window, AppDelegate.mm has a class of the run's class name that is not the
// run's, or the Info.plist builds the window from a storyboard.
SceneContext scene_context(const DelegateSources& sources, const std::string& plist_path, std::string_view header,
                           std::string_view implementation, ScenesRequest request);

// The lifecycle methods a class lacking them gets: every one where UIKit reports the events to the
// app delegate; with scenes, applicationWillTerminate:, which UIKit still reports there, and those
// whose events the scene delegate relays to the app delegate. None where the run knows nothing of
// the app (no Info.plist given).
std::vector<std::string_view> lifecycle_methods_needed(const SceneContext& scenes, bool app_known);

// The scene delegate's own source where the app uses scenes (by the Info.plist at `plist_path`)
// and its class is not in AppDelegate.mm: X.mm, else X.m, beside AppDelegate.mm. Nothing
// otherwise, and nothing where either file cannot be read: the run's checks say so.
std::optional<std::string> scene_delegate_file(const DelegateSources& sources, const std::string& plist_path);

}  // namespace sdkwire
