#pragma once

#include <optional>
#include <string>
#include <vector>

#include "source_patches/edition_methods.h"

namespace sdkwire {

// The engine's app delegate sources, patched so that the app delegate adopts BridgeFileDelegate,
// hands its lifecycle events to SDKManager and wires BridgeFile to JsbBridge. A run recognises what
// runs of either edition wrote, so that repeating a run, or switching editions, gives what one
// run of the last edition gives.

struct DelegateSources {
    std::string header;          // AppDelegate.h
    std::string implementation;  // AppDelegate.mm
};

DelegateSources delegate_sources(const std::string& engine_ios_path);

// Each file read, patched and replaced once, its steps noted for the report.
void patch_header_file(const std::string& path);
void wire_bridge_file(const std::string& path);
// The lifecycle forwarding and the edition's methods.
void forward_lifecycle_file(const std::string& path, EditionMethods edition_methods);

// The scene delegate's own source where the app uses scenes (by the Info.plist at `plist_path`)
// and its class is not in AppDelegate.mm: X.mm, else X.m, beside AppDelegate.mm. Nothing
// otherwise, and nothing where either file cannot be read: the run's checks say so.
std::optional<std::string> scene_delegate_file(const DelegateSources& sources, const std::string& plist_path);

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
struct DelegatePatch {
    DelegateSources files;
    EditionMethods edition_methods;
    std::string plist_path;
    std::vector<PatchedSource> sources;
};

DelegatePatch delegate_patch(const DelegateSources& sources, EditionMethods edition_methods,
                             const std::string& plist_path = "");

// Each source replaced once and its steps noted for the report; a source changed since it was read
// is patched again as it stands.
void write_delegate_patch(const DelegatePatch& patch);

// Both at once.
void patch_delegate_sources(const DelegateSources& sources, EditionMethods edition_methods,
                            const std::string& plist_path = "");

}  // namespace sdkwire
