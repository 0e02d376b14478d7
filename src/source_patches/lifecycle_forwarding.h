#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "source_patches/patched_text.h"

namespace sdkwire {

// The app delegate methods whose events both editions forward to SDKManager, each with the call
// as the method's first statement.
inline constexpr std::array<std::string_view, 6> forwarded_selectors = {
    "application:didFinishLaunchingWithOptions:", "applicationWillResignActive:",
    "applicationWillEnterForeground:",            "applicationDidBecomeActive:",
    "applicationWillTerminate:",                  "applicationDidEnterBackground:",
};

// Of those, the events UIKit reports after launch, whose methods a run adds where the app needs them.
inline constexpr std::array<std::string_view, 5> lifecycle_event_selectors = {
    "applicationWillResignActive:", "applicationWillEnterForeground:", "applicationDidBecomeActive:",
    "applicationWillTerminate:",    "applicationDidEnterBackground:",
};

// Just past the last #import line that comes before the source's first class; nothing where
// there is none.
std::optional<std::size_t> after_leading_imports(std::string_view text);

// AppDelegate.mm imports SDKManager.h (after every #include line; in a file with none, after its
// leading #import lines) and each method of `@implementation AppDelegate` with a forwarded selector
// starts with its SDK call, each unless present: the import as a line of its own anywhere, a call
// where a run writes it. A call that an earlier version put between a signature and its "{" moves
// into the body. Of `added_when_missing` (selectors of the table), a method that the class defines
// in no branch is added before its "@end", its body the SDK call.
PatchedText forward_lifecycle_text(std::string_view implementation,
                                   std::span<const std::string_view> added_when_missing = {});

}  // namespace sdkwire
