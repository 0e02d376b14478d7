#pragma once

// What a vendor's bundle or framework folder holds, as the checks of what the app must carry
// read it: its Info.plist, and the resource bundles inside it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plist/property_list.h"

namespace sdkwire {

// The property list at the path; nothing when no file stands there or it cannot be read (a
// vendor's file the run does not write: the caller decides what its absence means).
std::optional<PlistDictionary> readable_property_list(const std::string& path);

// The Info.plist at the top of a bundle or framework folder, as readable_property_list reads it.
std::optional<PlistDictionary> bundle_info(const std::string& folder);

// The text a key of a dictionary holds; empty when absent or of another kind.
std::string text_of(const PlistDictionary& dictionary, std::string_view key);

// The ".bundle" folders at any depth inside a folder, in the order the disk lists them, each
// before what it holds.
std::vector<std::string> bundles_inside(const std::string& folder);

}  // namespace sdkwire
