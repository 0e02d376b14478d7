#pragma once

#include <span>
#include <string_view>

#include "source_patches/patched_text.h"

namespace sdkwire {

// The methods an edition adds to AppDelegate, each as a run writes it:
// "- (BOOL)application:…\n{\n    …\n}\n". They go, as one block, before the launch method of
// `@implementation AppDelegate` (before its "@end" where it has none), a blank line before each
// and after the last.
using EditionMethods = std::span<const std::string_view>;

// AppDelegate.mm with the block and the merged calls that a run of either edition wrote taken out,
// then this edition's added. A method that the class already defines is not added again: its SDK
// call becomes the existing method's first statement, unless its body already sends it to
// SDKManager. Where the class has only an older URL method, the added
// application:openURL:options: returns through it. A method of the class that sends its own
// selector to SDKManager, which this edition does not call, is warned of (`other_edition_method`).
PatchedText apply_edition_methods(std::string_view implementation, EditionMethods edition_methods);

}  // namespace sdkwire
