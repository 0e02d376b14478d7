// A vendor-shaped SDK, built here (no binaries are kept in the repository): xcframeworks of two
// and three slices with their Info.plists, frameworks carrying bundles inside the slices, a
// library xcframework, binaries that start with real Mach-O headers (thin dynamic, universal
// dynamic, static archives), an xcframework without a device slice and one bundle name twice.
// Each edition runs through the binary on a copy of the example; the project it leaves must be
// one that Xcode builds: one build file per name in each copying phase, each xcframework one item,
// and a warning for each case that Xcode builds but the app cannot run or ship.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/xcodeproj/xcode_project.h"
#include "support/example_engine.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string little_endian_word(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    return bytes;
}

std::string big_endian_word(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
    return bytes;
}

// A 64-bit arm64 dynamic library's header, and the rest of a small file.
std::string thin_dynamic() {
    return little_endian_word(0xfeedfacf) + little_endian_word(0x0100000c) + little_endian_word(0) +
           little_endian_word(6) + std::string(64, '\0');
}

std::string universal_dynamic() {
    std::string bytes = big_endian_word(0xcafebabe) + big_endian_word(1) + big_endian_word(0x0100000c) +
                        big_endian_word(0) + big_endian_word(4096) + big_endian_word(96) + big_endian_word(12);
    bytes.resize(4096, '\0');
    return bytes + thin_dynamic();
}

std::string static_archive() { return "!<arch>\n__.SYMDEF SORTED/  0           0     0     644     8         `\n"; }

std::string framework_plist(const std::string& executable) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleExecutable</key>\n\t<string>" +
           executable + "</string>\n</dict>\n</plist>\n";
}

struct Slice {
    std::string identifier;
    std::string variant;  // empty for the device slice
};

std::string xcframework_plist(const std::string& library_path, const std::vector<Slice>& slices) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
        "\t<key>AvailableLibraries</key>\n\t<array>\n";
    for (const Slice& slice : slices) {
        text += "\t\t<dict>\n\t\t\t<key>LibraryIdentifier</key>\n\t\t\t<string>" + slice.identifier +
                "</string>\n\t\t\t<key>LibraryPath</key>\n\t\t\t<string>" + library_path +
                "</string>\n\t\t\t<key>SupportedPlatform</key>\n\t\t\t<string>" + "ios</string>\n";
        if (!slice.variant.empty()) {
            text += "\t\t\t<key>SupportedPlatformVariant</key>\n\t\t\t<string>" + slice.variant + "</string>\n";
        }
        text += "\t\t</dict>\n";
    }
    return text + "\t</array>\n\t<key>CFBundlePackageType</key>\n\t<string>XFWK</string>\n</dict>\n</plist>\n";
}

void write(const fs::path& path, const std::string& content) { testing::write_whole_file(path, content); }

// A framework folder with its binary, its Info.plist and, when named, a bundle inside.
void make_framework(const fs::path& folder, const std::string& binary, const std::string& bundle = {}) {
    const std::string name = folder.stem().string();
    write(folder / name, binary);
    write(folder / "Info.plist", framework_plist(name));
    write(folder / "Headers" / (name + ".h"), "// " + name + "\n");
    if (!bundle.empty()) write(folder / bundle / "strings.txt", "resources\n");
}

void make_vendor_sdk(const fs::path& sdk) {
    fs::remove_all(sdk);
    const std::vector<Slice> two = {{"ios-arm64", ""}, {"ios-arm64_x86_64-simulator", "simulator"}};
    const std::vector<Slice> three = {{"ios-arm64", ""},
                                      {"ios-arm64_x86_64-simulator", "simulator"},
                                      {"ios-arm64_x86_64-maccatalyst", "maccatalyst"}};
    // Two slices, each framework carrying its resource bundle; thin dynamic binaries.
    write(sdk / "AppLovinSDK.xcframework/Info.plist", xcframework_plist("AppLovinSDK.framework", two));
    for (const Slice& slice : two) {
        make_framework(sdk / "AppLovinSDK.xcframework" / slice.identifier / "AppLovinSDK.framework", thin_dynamic(),
                       "AppLovinSDKResources.bundle");
    }
    // Three slices, universal dynamic binaries.
    write(sdk / "GoogleSignIn.xcframework/Info.plist", xcframework_plist("GoogleSignIn.framework", three));
    for (const Slice& slice : three) {
        make_framework(sdk / "GoogleSignIn.xcframework" / slice.identifier / "GoogleSignIn.framework",
                       universal_dynamic(), "GoogleSignIn.bundle");
    }
    // A library xcframework.
    write(sdk / "FBAEMKit.xcframework/Info.plist", xcframework_plist("libFBAEMKit.a", two));
    for (const Slice& slice : two)
        write(sdk / "FBAEMKit.xcframework" / slice.identifier / "libFBAEMKit.a", static_archive());
    // Named otherwise than the framework it holds, which the Oversea edition takes out of the build.
    write(sdk / "Sessions.xcframework/Info.plist", xcframework_plist("FirebaseSessions.framework", two));
    for (const Slice& slice : two) {
        make_framework(sdk / "Sessions.xcframework" / slice.identifier / "FirebaseSessions.framework",
                       static_archive());
    }
    // No slice for iOS devices.
    write(sdk / "SimOnly.xcframework/Info.plist",
          xcframework_plist("SimOnly.framework", {{"ios-arm64_x86_64-simulator", "simulator"}}));
    make_framework(sdk / "SimOnly.xcframework/ios-arm64_x86_64-simulator/SimOnly.framework", thin_dynamic());
    // Loose frameworks: a dynamic one no table embeds, static ones that a table embeds.
    make_framework(sdk / "Loose.framework", thin_dynamic());
    make_framework(sdk / "TwitterKit.framework", static_archive());
    make_framework(sdk / "DXRiskWithIDFA.framework", static_archive());
    // One bundle name twice.
    write(sdk / "Shared.bundle/a.txt", "top\n");
    write(sdk / "Extras/Shared.bundle/a.txt", "nested\n");
    write(sdk / "Bridge/SDKManager.h", "// manager\n");
}

// The names of the items each copying or linking phase of the target builds, by phase isa.
std::map<std::string, std::vector<std::string>> phase_items(const fs::path& pbxproj) {
    const XcodeProject project = XcodeProject::open(pbxproj.string());
    std::map<std::string, std::vector<std::string>> items;
    const auto target = project.find_target_by_name("lumen-mobile");
    if (!target) return items;
    for (const ObjectId& phase : project.list_field(*target, "buildPhases")) {
        const std::string isa = project.text_field(phase, "isa");
        for (const ObjectId& build_file : project.list_field(phase, "files")) {
            const ObjectId reference = project.text_field(build_file, "fileRef");
            std::string path = project.text_field(reference, "path");
            items[isa].push_back(path);
        }
    }
    return items;
}

std::string last_name(const std::string& path) { return fs::path(path).filename().string(); }

bool has_duplicate_names(const std::vector<std::string>& paths) {
    std::set<std::string> seen;
    for (const std::string& path : paths)
        if (!seen.insert(last_name(path)).second) return true;
    return false;
}

std::vector<std::string> sdk_paths_in(const std::vector<std::string>& paths, const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& path : paths)
        if (path.starts_with("sdklibs/") && path.find(part) != std::string::npos) found.push_back(path);
    std::sort(found.begin(), found.end());
    return found;
}

std::set<std::pair<std::string, std::string>> warnings_of(const json& report) {
    std::set<std::pair<std::string, std::string>> warnings;
    for (const json& warning : report.at("warnings")) warnings.emplace(warning.at("kind"), warning.at("path"));
    return warnings;
}

std::vector<std::string> every_registered_path(const fs::path& pbxproj) {
    const XcodeProject project = XcodeProject::open(pbxproj.string());
    std::vector<std::string> paths;
    for (const ObjectId& id : project.object_ids()) {
        if (project.text_field(id, "isa") == "PBXFileReference") paths.push_back(project.text_field(id, "path"));
    }
    return paths;
}

struct EditionCase {
    const char* edition;
    std::vector<std::string> embedded;  // the items of the Embed Frameworks phase
    std::vector<std::string> linked;    // the xcframeworks of the Frameworks phase
    std::vector<std::string> inside;    // what is registered from inside an xcframework
    std::set<std::pair<std::string, std::string>> warnings;
};

TEST(WhatXcodeWillMakeOfIt, EachEditionLeavesAProjectXcodeBuildsAndWarnsOfWhatTheAppCannotRunOrShip) {
    const EditionCase cases[] = {
        {"0",
         {"sdklibs/DXRiskWithIDFA.framework"},
         {"sdklibs/AppLovinSDK.xcframework", "sdklibs/FBAEMKit.xcframework", "sdklibs/GoogleSignIn.xcframework",
          "sdklibs/Sessions.xcframework", "sdklibs/SimOnly.xcframework"},
         {"sdklibs/AppLovinSDK.xcframework/ios-arm64/AppLovinSDK.framework/AppLovinSDKResources.bundle",
          "sdklibs/GoogleSignIn.xcframework/ios-arm64/GoogleSignIn.framework/GoogleSignIn.bundle"},
         {{"no_device_slice", "SimOnly.xcframework"},
          {"duplicate_left_out", "Extras/Shared.bundle"},
          {"dynamic_not_embedded", "AppLovinSDK.xcframework"},
          {"dynamic_not_embedded", "GoogleSignIn.xcframework"},
          {"dynamic_not_embedded", "Loose.framework"},
          {"static_embedded", "DXRiskWithIDFA.framework"}}},
        {"1",
         {"sdklibs/AppLovinSDK.xcframework", "sdklibs/GoogleSignIn.xcframework", "sdklibs/TwitterKit.framework"},
         {"sdklibs/AppLovinSDK.xcframework", "sdklibs/FBAEMKit.xcframework", "sdklibs/GoogleSignIn.xcframework",
          "sdklibs/SimOnly.xcframework"},
         {},
         {{"no_device_slice", "SimOnly.xcframework"},
          {"duplicate_left_out", "Extras/Shared.bundle"},
          {"dynamic_not_embedded", "Loose.framework"},
          {"static_embedded", "TwitterKit.framework"}}},
    };
    for (const EditionCase& c : cases) {
        SCOPED_TRACE(std::string("edition ") + c.edition);
        testing::TemporaryFolder folder;
        const testing::EngineFiles files(folder.path() / "lumen");
        testing::copy_example(files.root);
        make_vendor_sdk(files.sdk);
        const fs::path report_path = folder.path() / "report.json";
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            const auto result = testing::run_on_example(files, c.edition, {{"SDKWIRE_REPORT", report_path.string()}});
            ASSERT_EQ(result.exit_status, 0) << result.standard_error;
            const json report = json::parse(testing::read_whole_file(report_path));
            EXPECT_EQ(warnings_of(report), c.warnings);
            for (const json& warning : report.at("warnings")) {
                const std::string line = "sdkwire: warning: " + warning.at("path").get<std::string>() + ": " +
                                         warning.at("message").get<std::string>() + "\n";
                EXPECT_NE(result.standard_error.find(line), std::string::npos) << line;
            }

            auto items = phase_items(files.pbxproj);
            for (const char* phase : {"PBXCopyFilesBuildPhase", "PBXResourcesBuildPhase", "PBXFrameworksBuildPhase"}) {
                EXPECT_FALSE(has_duplicate_names(items[phase])) << phase;
            }
            std::vector<std::string> embedded = sdk_paths_in(items["PBXCopyFilesBuildPhase"], "");
            EXPECT_EQ(embedded, c.embedded);
            EXPECT_EQ(sdk_paths_in(items["PBXFrameworksBuildPhase"], ".xcframework"), c.linked);
            EXPECT_EQ(sdk_paths_in(every_registered_path(files.pbxproj), ".xcframework/"), c.inside);
            const std::vector<std::string> bundles = sdk_paths_in(items["PBXResourcesBuildPhase"], "Shared.bundle");
            EXPECT_EQ(bundles, std::vector<std::string>{"sdklibs/Shared.bundle"});
        }
    }
}

// An SDK without xcframeworks and without a repeated name gives the project it gave before: the
// example's own SDK with its one xcframework taken out.
TEST(WhatXcodeWillMakeOfIt, AnSdkWithoutXcframeworksOrRepeatedNamesWarnsOfNothing) {
    for (const char* edition : {"0", "1"}) {
        SCOPED_TRACE(edition);
        testing::TemporaryFolder folder;
        const testing::EngineFiles files(folder.path() / "lumen");
        testing::copy_example(files.root);
        fs::remove_all(files.sdk / "AppLovinSDK.xcframework");
        const auto result = testing::run_on_example(files, edition);
        EXPECT_EQ(result.exit_status, 0);
        EXPECT_EQ(result.standard_error.find("warning: "), std::string::npos) << result.standard_error;
    }
}

}  // namespace
}  // namespace sdkwire
