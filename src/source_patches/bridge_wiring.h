#pragma once

#include <string>
#include <string_view>

#include "platform/text/regex.h"
#include "source_patches/patched_text.h"
#include "source_patches/run_text.h"

namespace sdkwire {

// `new_content` inserted after the first match of `pattern`, unless `content` already holds it
// anywhere; `content` unchanged when the pattern does not match.
std::string safe_insert(std::string_view content, std::string_view pattern, std::string_view new_content,
                        RegexFlags flags = RegexFlags::none);

// AppDelegate.mm includes JsbBridge.h, sets up the bridge at launch and has, in
// `@implementation AppDelegate`, the callback method through which the SDK reaches the script
// side. A callback method that an earlier version put in another block moves there.
PatchedText wire_bridge_text(std::string_view implementation);

}  // namespace sdkwire
