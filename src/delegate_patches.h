#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/regex.h"

namespace sdkwire {

// The engine's app delegate sources, patched as text so that the app delegate adopts
// BridgeFileDelegate, hands its lifecycle events to SDKManager and wires BridgeFile to JsbBridge.
// The patches test for their own earlier work, so a run may be repeated on the same sources.

// Once this line is in AppDelegate.mm the launch method is wired, and the lifecycle forwarding
// must not be added again.
inline constexpr std::string_view bridge_marker = "// AUTO-ADDED BRIDGE INIT";

struct DelegateSources {
    std::string header;          // AppDelegate.h
    std::string implementation;  // AppDelegate.mm
};

DelegateSources delegate_sources(const std::string& engine_ios_path);

// AppDelegate adopts BridgeFileDelegate and the header imports "BridgeFile.h", each unless present.
std::string patch_header_text(std::string_view header);
void patch_header_file(const std::string& path);

// `new_content` inserted after the first match of `pattern`, unless `content` already holds it
// anywhere; `content` unchanged when the pattern does not match.
std::string safe_insert(std::string_view content, std::string_view pattern, std::string_view new_content,
                        RegexFlags flags = RegexFlags::none);

// The launch method matched by the launch pattern (group 1: signature and body up to the last
// statement; group 2: the closing `return YES;` and brace), with the bridge set-up block added
// before its return, indented like the method's body.
std::string replace_method(const RegexMatch& match);

// AppDelegate.mm includes JsbBridge.h, sets up the bridge at launch and has the callback method
// through which the SDK reaches the script side.
std::string wire_bridge_text(std::string_view implementation);
void wire_bridge_file(const std::string& path);

// AppDelegate.mm imports SDKManager.h after every #include line, forwards the six lifecycle events
// to SDKManager and gains the edition's extra methods before the launch method. Nothing when the
// bridge marker is already there.
std::optional<std::string> forward_lifecycle_text(std::string_view implementation,
                                                  std::string_view edition_method_block);
// The file is left untouched, not even rewritten, when the bridge marker is already there.
void forward_lifecycle_file(const std::string& path, std::string_view edition_method_block);

// The whole patch of the app delegate: the header, then AppDelegate.mm with the edition's
// lifecycle forwarding (`forward_lifecycle`, given the file's path) and the bridge wiring, in that
// order and as one replacement of the file.
void patch_delegate_sources(const DelegateSources& sources,
                            const std::function<void(const std::string&)>& forward_lifecycle);

}  // namespace sdkwire
