#pragma once

#include <string>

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

// The whole patch of the app delegate: the header, then AppDelegate.mm with the lifecycle
// forwarding, the edition's methods and the bridge wiring, each file written once.
void patch_delegate_sources(const DelegateSources& sources, EditionMethods edition_methods);

}  // namespace sdkwire
