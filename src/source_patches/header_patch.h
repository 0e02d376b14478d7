#pragma once

#include <string_view>

#include "source_patches/patched_text.h"

namespace sdkwire {

// AppDelegate.h: AppDelegate adopts BridgeFileDelegate and the header imports "BridgeFile.h", each
// unless present.
PatchedText patch_header_text(std::string_view header);

}  // namespace sdkwire
