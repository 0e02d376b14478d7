#pragma once

#include <array>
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

// AppDelegate.mm imports SDKManager.h (after every #include line; in a file with none, after its
// leading #import lines) and each method of `@implementation AppDelegate` with a forwarded selector
// starts with its SDK call, each unless present where a run writes it. A call that an earlier
// version put between a signature and its "{" moves into the body.
PatchedText forward_lifecycle_text(std::string_view implementation);

}  // namespace sdkwire
