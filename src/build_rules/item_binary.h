#pragma once

#include <optional>
#include <string>

#include "platform/macho/binary_linkage.h"

namespace sdkwire {

// What the app would get of a registered framework or xcframework: a framework (the item itself,
// or the one in an xcframework's slice for iOS devices), or a loose library of an xcframework.
enum class ItemForm { framework, static_library, dynamic_library, unknown };

struct ItemBinary {
    ItemForm form = ItemForm::unknown;
    std::string framework;  // the framework folder the app would embed; empty for other forms
    std::string binary;     // the binary the target links; empty when it cannot be told
    Linkage linkage = Linkage::unknown;
    // The oldest iOS the binary runs on, as its load commands say; read for a dynamic one only.
    std::optional<std::string> minimum_ios;
    // Whether any architecture of the binary holds bitcode (an __LLVM segment); read for a dynamic
    // one only, which is what the app embeds.
    bool bitcode = false;
};

// Reads what a registered path ships: for a ".framework" or ".xcframework" folder, its form, its
// binary and that binary's linkage; an ItemBinary of unknown form for anything else, or where the
// xcframework has no slice for iOS devices. A binary missing or of no known form tells nothing.
ItemBinary item_binary_of(const std::string& registered_path);

}  // namespace sdkwire
