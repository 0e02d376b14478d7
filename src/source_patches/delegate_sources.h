#pragma once

#include <optional>
#include <string>
#include <vector>

#include "source_patches/edition_methods.h"
#include "source_patches/scene_context.h"

namespace sdkwire {

// The engine's app delegate sources, patched so that the app delegate adopts BridgeFileDelegate,
// hands its lifecycle events to SDKManager and wires BridgeFile to JsbBridge. A run recognises what
// runs of either edition wrote, so that repeating a run, or switching editions, gives what one
// run of the last edition gives.

DelegateSources delegate_sources(const std::string& engine_ios_path);

// Each file read, patched and replaced once, its steps noted for the report.
void patch_header_file(const std::string& path);
void wire_bridge_file(const std::string& path);
// The lifecycle forwarding and the edition's methods.
void forward_lifecycle_file(const std::string& path, EditionMethods edition_methods);

// A source as the patch of the app delegate leaves it.
struct PatchedSource {
    std::string path;
    std::string read;     // its text as read, line ends made LF
    PatchedText patched;  // its text, steps and warnings
    bool replaced;        // false: left as it is, its steps noted only
};

// The whole patch of the app delegate, computed before anything is written: the header, then
// AppDelegate.mm with the lifecycle forwarding (the lifecycle methods the app needs added where
// the class lacks them), the edition's methods and the bridge wiring. Given the app's Info.plist,
// the scene delegate too, in AppDelegate.mm or its own file, with a warning where the app does not
// use scenes or its scene delegate is not found. Stops with an Error naming the source that cannot
// be read or patched.
// With ScenesRequest::adopt, an app without the scene life cycle gets the run's scene delegate (see
// scene_adoption.h); the Info.plist's manifest that the run's class needs, or the removal of one
// naming a class that was removed, is the caller's to write with the Info.plist's other keys.
struct DelegatePatch {
    DelegateSources files;
    EditionMethods edition_methods;
    std::string plist_path;
    ScenesRequest scenes_request;
    std::vector<PatchedSource> sources;
    std::optional<PlistValue> scene_manifest;  // UIApplicationSceneManifest, to be written
    bool remove_scene_manifest;                // the run's manifest, to be taken out
    bool scene_life_cycle_adopted;             // by this run
};

DelegatePatch delegate_patch(const DelegateSources& sources, EditionMethods edition_methods,
                             const std::string& plist_path = "", ScenesRequest request = ScenesRequest::warn);

// Each source replaced once and its steps noted for the report; a source changed since it was read
// is patched again as it stands.
void write_delegate_patch(const DelegatePatch& patch);

// Both at once.
void patch_delegate_sources(const DelegateSources& sources, EditionMethods edition_methods,
                            const std::string& plist_path = "", ScenesRequest request = ScenesRequest::warn);

}  // namespace sdkwire
