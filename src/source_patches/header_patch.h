#pragma once

#include <string_view>

#include "source_patches/patched_text.h"

namespace sdkwire {

// AppDelegate.h: AppDelegate adopts BridgeFileDelegate and the header imports "BridgeFile.h", each
// unless present.
PatchedText patch_header_text(std::string_view header);

// Whether the patched header has AppDelegate adopt BridgeFileDelegate (or already named it).
bool header_adopts_bridge_protocol(const PatchedText& header);

// Where the header cannot adopt it, AppDelegate.mm does, in a class extension of its own right
// before `@implementation AppDelegate`.
inline constexpr std::string_view class_extension_adopting_bridge =
    "@interface AppDelegate () <BridgeFileDelegate>\n@end\n\n";

PatchedText adopt_bridge_protocol_in_extension(std::string_view implementation);

}  // namespace sdkwire
