#pragma once

// An SDK as Google's and Firebase's multi-platform xcframeworks ship: signed (a _CodeSignature
// folder at the xcframework's root), with an iOS slice and a macOS slice whose framework is
// versioned, its binary and Resources links into Versions/Current, itself a link to A. And a link
// at the SDK's top to a folder outside it, which the copy follows as ever.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/run_binary.h"

namespace sdkwire::testing {

// The three links of the macOS slice, by path below the SDK, and the target text of each.
inline const std::vector<std::pair<std::string, std::string>>& versioned_framework_links() {
    static const std::vector<std::pair<std::string, std::string>> links = {
        {"Vendor.xcframework/macos-arm64_x86_64/Vendor.framework/Versions/Current", "A"},
        {"Vendor.xcframework/macos-arm64_x86_64/Vendor.framework/Vendor", "Versions/Current/Vendor"},
        {"Vendor.xcframework/macos-arm64_x86_64/Vendor.framework/Resources", "Versions/Current/Resources"},
    };
    return links;
}

// Builds that SDK at `sdk`, the folder its top link leads to at `outside`.
inline void make_sdk_with_signed_xcframework(const std::filesystem::path& sdk, const std::filesystem::path& outside) {
    namespace fs = std::filesystem;
    const fs::path xcframework = sdk / "Vendor.xcframework";
    write_whole_file(xcframework / "Info.plist",
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                     "\t<key>AvailableLibraries</key>\n\t<array>\n"
                     "\t\t<dict>\n\t\t\t<key>LibraryIdentifier</key>\n\t\t\t<string>ios-arm64</string>\n"
                     "\t\t\t<key>LibraryPath</key>\n\t\t\t<string>Vendor.framework</string>\n"
                     "\t\t\t<key>SupportedPlatform</key>\n\t\t\t<string>ios</string>\n\t\t</dict>\n"
                     "\t\t<dict>\n\t\t\t<key>LibraryIdentifier</key>\n\t\t\t<string>macos-arm64_x86_64</string>\n"
                     "\t\t\t<key>LibraryPath</key>\n\t\t\t<string>Vendor.framework</string>\n"
                     "\t\t\t<key>SupportedPlatform</key>\n\t\t\t<string>macos</string>\n\t\t</dict>\n"
                     "\t</array>\n\t<key>CFBundlePackageType</key>\n\t<string>XFWK</string>\n</dict>\n</plist>\n");
    write_whole_file(xcframework / "_CodeSignature/Vendor.xcframework.signature", "sealed\n");
    write_whole_file(xcframework / "ios-arm64/Vendor.framework/Vendor", "!<arch>\nios\n");
    write_whole_file(xcframework / "ios-arm64/Vendor.framework/Info.plist", "<plist/>\n");
    write_whole_file(xcframework / "ios-arm64/Vendor.framework/Headers/Vendor.h", "// ios\n");
    const fs::path versioned = xcframework / "macos-arm64_x86_64/Vendor.framework";
    write_whole_file(versioned / "Versions/A/Vendor", "!<arch>\nmacos\n");
    write_whole_file(versioned / "Versions/A/Resources/Info.plist", "<plist/>\n");
    write_whole_file(versioned / "Versions/A/Headers/Vendor.h", "// macos\n");
    for (const auto& [path, target] : versioned_framework_links()) fs::create_symlink(target, sdk / path);

    write_whole_file(outside / "Shared.bundle/strings.txt", "shared\n");
    fs::create_symlink(outside, sdk / "Extras");
}

}  // namespace sdkwire::testing
