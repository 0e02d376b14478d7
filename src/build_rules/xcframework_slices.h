#pragma once

#include <optional>
#include <string>

namespace sdkwire {

// The slice of an .xcframework that an app built for iOS devices links: the `AvailableLibraries`
// entry of its Info.plist whose `SupportedPlatform` is "ios" and that has no
// `SupportedPlatformVariant`; where that Info.plist is missing or unreadable, the slice folder
// whose name starts with "ios-" and holds neither "simulator" nor "maccatalyst".
struct DeviceSlice {
    std::string folder;        // the slice folder's path
    std::string library_path;  // `LibraryPath` (such as "Kit.framework" or "libKit.a"); empty when unknown
    std::string binary_path;   // `BinaryPath`; empty when not given
};

// Nothing when the xcframework has no slice for iOS devices.
std::optional<DeviceSlice> device_slice_of(const std::string& xcframework_path);

// The framework an xcframework holds, by name: its device slice's `LibraryPath` where that names
// a framework, else the xcframework's name with ".framework" in place of ".xcframework".
std::string held_framework_name(const std::string& xcframework_path);

// The path of the binary that a framework folder, or an xcframework's device slice, links: the
// framework's `CFBundleExecutable`, else its name without ".framework"; inside an xcframework the
// slice's `BinaryPath`, else its `LibraryPath`. Nothing when it cannot be told.
std::optional<std::string> framework_binary_path(const std::string& framework_path);
std::optional<std::string> xcframework_binary_path(const std::optional<DeviceSlice>& slice);

}  // namespace sdkwire
