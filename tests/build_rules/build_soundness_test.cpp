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
#include <utility>
#include <variant>
#include <string>
#include <vector>

#include "platform/xcodeproj/xcode_project.h"
#include "support/example_engine.h"
#include "support/macho_bytes.h"
#include "support/machine_words.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string little_endian_word(std::uint32_t value) { return testing::machine_word(value, false); }

std::string big_endian_word(std::uint32_t value) { return testing::machine_word(value, true); }

constexpr std::uint32_t packed_version(std::uint32_t major, std::uint32_t minor) { return (major << 16) | (minor << 8); }

// A 64-bit arm64 dynamic library's header with one LC_BUILD_VERSION command for iOS devices,
// stating the oldest iOS it runs on, and the rest of a small file.
std::string thin_dynamic(std::uint32_t minimum_ios_major = 12) {
    constexpr std::uint32_t build_version = 0x32;
    constexpr std::uint32_t ios = 2;
    return little_endian_word(0xfeedfacf) + little_endian_word(0x0100000c) + little_endian_word(0) +
           little_endian_word(6) + little_endian_word(1) + little_endian_word(24) + little_endian_word(0) +
           little_endian_word(0) + little_endian_word(build_version) + little_endian_word(24) +
           little_endian_word(ios) + little_endian_word(packed_version(minimum_ios_major, 0)) +
           little_endian_word(packed_version(17, 0)) + little_endian_word(0) + std::string(64, '\0');
}

std::string universal_dynamic() {
    std::string bytes = big_endian_word(0xcafebabe) + big_endian_word(1) + big_endian_word(0x0100000c) +
                        big_endian_word(0) + big_endian_word(4096) + big_endian_word(96) + big_endian_word(12);
    bytes.resize(4096, '\0');
    return bytes + thin_dynamic();
}

// A dynamic library's header declaring its segments, bitcode's __LLVM among them.
std::string dynamic_with_bitcode() { return testing::thin_macho({.segments = {"__TEXT", "__LLVM", "__LINKEDIT"}}); }

// A universal dynamic binary whose first architecture holds no bitcode and whose second one,
// listed last and starting past the first megabyte as vendors' binaries often do, holds it.
std::string universal_with_bitcode_last() {
    return testing::universal_macho({{16384, thin_dynamic()}, {(1 << 20) + 16384, dynamic_with_bitcode()}});
}

std::string static_archive() { return "!<arch>\n__.SYMDEF SORTED/  0           0     0     644     8         `\n"; }

std::string plist_of(const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : keys) text += "\t<key>" + key + "</key>\n\t<string>" + value + "</string>\n";
    return text + "</dict>\n</plist>\n";
}

// A framework's Info.plist as vendors ship it; an empty minimum leaves MinimumOSVersion out.
std::string framework_plist(const std::string& executable, const std::string& minimum_os = "12.0") {
    std::vector<std::pair<std::string, std::string>> keys = {
        {"CFBundleExecutable", executable}, {"CFBundleShortVersionString", "1.0.0"}, {"CFBundleVersion", "1"}};
    if (!minimum_os.empty()) keys.emplace_back("MinimumOSVersion", minimum_os);
    return plist_of(keys);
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
void make_framework(const fs::path& folder, const std::string& binary, const std::string& bundle = {},
                    const std::string& minimum_os = "12.0") {
    const std::string name = folder.stem().string();
    write(folder / name, binary);
    write(folder / "Info.plist", framework_plist(name, minimum_os));
    write(folder / "Headers" / (name + ".h"), "// " + name + "\n");
    if (!bundle.empty()) write(folder / bundle / "strings.txt", "resources\n");
}

// An xcframework of a library in a device slice and a simulator slice.
void make_library_xcframework(const fs::path& folder, const std::string& library, const std::string& binary) {
    const std::vector<Slice> two = {{"ios-arm64", ""}, {"ios-arm64_x86_64-simulator", "simulator"}};
    write(folder / "Info.plist", xcframework_plist(library, two));
    for (const Slice& slice : two) write(folder / slice.identifier / library, binary);
}

// The SDK as vendors ship it, one item for each case the run must get right.
void make_vendor_sdk(const fs::path& sdk) {
    fs::remove_all(sdk);
    const std::vector<Slice> two = {{"ios-arm64", ""}, {"ios-arm64_x86_64-simulator", "simulator"}};
    const std::vector<Slice> three = {{"ios-arm64", ""},
                                      {"ios-arm64_x86_64-simulator", "simulator"},
                                      {"ios-arm64_x86_64-maccatalyst", "maccatalyst"}};
    // On the Oversea list: two slices, each framework carrying its resource bundle; thin dynamic binaries.
    write(sdk / "AppLovinSDK.xcframework/Info.plist", xcframework_plist("AppLovinSDK.framework", two));
    for (const Slice& slice : two) {
        make_framework(sdk / "AppLovinSDK.xcframework" / slice.identifier / "AppLovinSDK.framework", thin_dynamic(),
                       "AppLovinSDKResources.bundle");
    }
    // On the Oversea list: three slices, universal dynamic binaries.
    write(sdk / "GoogleSignIn.xcframework/Info.plist", xcframework_plist("GoogleSignIn.framework", three));
    for (const Slice& slice : three) {
        make_framework(sdk / "GoogleSignIn.xcframework" / slice.identifier / "GoogleSignIn.framework",
                       universal_dynamic(), "GoogleSignIn.bundle");
    }
    // On no list: a dynamic xcframework.
    write(sdk / "AdNetwork.xcframework/Info.plist", xcframework_plist("AdNetwork.framework", two));
    for (const Slice& slice : two)
        make_framework(sdk / "AdNetwork.xcframework" / slice.identifier / "AdNetwork.framework", thin_dynamic());
    // Library xcframeworks: on no list; on the Oversea list (by the framework its name gives); a dylib.
    make_library_xcframework(sdk / "FBAEMKit.xcframework", "libFBAEMKit.a", static_archive());
    make_library_xcframework(sdk / "GTMSessionFetcher.xcframework", "libGTMSessionFetcher.a", static_archive());
    make_library_xcframework(sdk / "NaverLogin.xcframework", "libNaverLogin.dylib", thin_dynamic());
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
    // Dynamic frameworks on no list: sound; without MinimumOSVersion; a binary for a newer iOS than
    // its Info.plist says; one for a newer iOS than the target's deployment target (13.0).
    make_framework(sdk / "Loose.framework", thin_dynamic());
    // Dynamic, and taken out of the build by the Oversea edition, which must not embed it.
    make_framework(sdk / "FBLPromises.framework", thin_dynamic());
    make_framework(sdk / "Bare.framework", thin_dynamic(), {}, "");
    make_framework(sdk / "Mismatch.framework", thin_dynamic(13), {}, "12.0");
    make_framework(sdk / "NeedsNewer.framework", thin_dynamic(16), {}, "16.0");
    // Static frameworks on a list, stating a MinimumOSVersion below the target's deployment target.
    make_framework(sdk / "TwitterKit.framework", static_archive(), {}, "11.0");
    make_framework(sdk / "DXRiskWithIDFA.framework", static_archive(), {}, "11.0");
    // Static frameworks on no list with a privacy manifest: at the top; in a bundle inside.
    make_framework(sdk / "Promises.framework", static_archive());
    write(sdk / "Promises.framework/PrivacyInfo.xcprivacy", plist_of({}));
    make_framework(sdk / "Analytics.framework", static_archive());
    write(sdk / "Analytics.framework/AnalyticsPrivacy.bundle/PrivacyInfo.xcprivacy", plist_of({}));
    // A resource bundle naming an executable it does not hold; one bundle name twice.
    write(sdk / "Strings.bundle/Info.plist", plist_of({{"CFBundleExecutable", "Strings"}}));
    write(sdk / "Shared.bundle/a.txt", "top\n");
    write(sdk / "Extras/Shared.bundle/a.txt", "nested\n");
    write(sdk / "Libs/libVendor.a", static_archive());
    write(sdk / "Bridge/SDKManager.h", "// manager\n");
    // Bitcode in what is embedded: a framework, an xcframework's device slice, the second
    // architecture of a universal binary; and in a static framework on no list, which is linked only.
    make_framework(sdk / "Legacy.framework", dynamic_with_bitcode());
    write(sdk / "Smartlook.xcframework/Info.plist", xcframework_plist("Smartlook.framework", two));
    make_framework(sdk / "Smartlook.xcframework/ios-arm64/Smartlook.framework", dynamic_with_bitcode());
    make_framework(sdk / "Smartlook.xcframework/ios-arm64_x86_64-simulator/Smartlook.framework", thin_dynamic());
    make_framework(sdk / "FatLogin.framework", universal_with_bitcode_last());
    make_framework(sdk / "StaticBitcode.framework",
                   testing::thin_macho({.file_type = testing::object_file_type, .segments = {"__TEXT", "__LLVM"}}));
    // Named after SDKs of Apple's list: a plain dynamic framework, which cannot be signed; a signed
    // xcframework (GoogleSignIn above is an unsigned one, AdNetwork an unsigned one on no list).
    make_framework(sdk / "FBSDKCoreKit.framework", thin_dynamic());
    write(sdk / "AppAuth.xcframework/Info.plist", xcframework_plist("AppAuth.framework", two));
    for (const Slice& slice : two)
        make_framework(sdk / "AppAuth.xcframework" / slice.identifier / "AppAuth.framework", thin_dynamic());
    write(sdk / "AppAuth.xcframework/_CodeSignature/AppAuth.xcframework.signature", "signature\n");
}

// The deployment target set where the engine's projects set it, in the project's configurations.
void set_project_deployment_target(const fs::path& pbxproj, const std::string& version) {
    XcodeProject project = XcodeProject::open(pbxproj.string());
    for (const ObjectId& configuration : project.project_configurations())
        project.set_setting(configuration, "IPHONEOS_DEPLOYMENT_TARGET", version);
    project.save();
}

void set_target_setting(const fs::path& pbxproj, const std::string& setting, const std::string& value) {
    XcodeProject project = XcodeProject::open(pbxproj.string());
    for (const ObjectId& configuration : project.target_configurations(*project.find_target_by_name("lumen-mobile")))
        project.set_setting(configuration, setting, value);
    project.save();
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
    for (const json& warning : report.at("warnings")) {
        if (warning.at("kind") != "no_scene_life_cycle") warnings.emplace(warning.at("kind"), warning.at("path"));
    }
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

std::map<std::string, std::string> embed_reasons_of(const json& report) {
    std::map<std::string, std::string> reasons;
    for (const json& item : report.at("embedded")) reasons.emplace(item.at("path"), item.at("embed_reason"));
    return reasons;
}

// Each build configuration of the target holds the app's Frameworks folder on its runpath.
bool runpath_everywhere(const fs::path& pbxproj) {
    const XcodeProject project = XcodeProject::open(pbxproj.string());
    const auto configurations = project.target_configurations(*project.find_target_by_name("lumen-mobile"));
    return !configurations.empty() &&
           std::all_of(configurations.begin(), configurations.end(), [&](const ObjectId& configuration) {
               const auto value = project.read_setting(configuration, "LD_RUNPATH_SEARCH_PATHS");
               if (!value) return false;
               if (const auto* text = std::get_if<std::string>(&*value))
                   return text->find("@executable_path/Frameworks") != std::string::npos;
               const auto& list = std::get<std::vector<std::string>>(*value);
               return std::find(list.begin(), list.end(), "@executable_path/Frameworks") != list.end();
           });
}

struct EditionCase {
    const char* edition;
    std::vector<std::string> embedded;  // the items of the Embed Frameworks phase
    std::vector<std::string> linked;    // the xcframeworks of the Frameworks phase
    std::vector<std::string> inside;    // what is registered from inside an xcframework
    std::set<std::pair<std::string, std::string>> warnings;
    std::map<std::string, std::string> embed_reasons;
};

// The warnings both editions give, whatever their lists say: the dynamic frameworks no list names
// are embedded, and what each one carries is checked.
std::set<std::pair<std::string, std::string>> with_common_warnings(std::set<std::pair<std::string, std::string>> own) {
    own.insert({{"no_device_slice", "SimOnly.xcframework"},
                {"dynamic_embedded", "Legacy.framework"},
                {"dynamic_embedded", "Smartlook.xcframework"},
                {"dynamic_embedded", "FatLogin.framework"},
                {"dynamic_embedded", "FBSDKCoreKit.framework"},
                {"bitcode_embedded", "Legacy.framework"},
                {"bitcode_embedded", "Smartlook.xcframework"},
                {"bitcode_embedded", "FatLogin.framework"},
                {"sdk_signature_missing", "GoogleSignIn.xcframework"},
                {"sdk_signature_missing", "FBSDKCoreKit.framework"},
                {"deployment_target_unsupported", ""},
                {"duplicate_left_out", "Extras/Shared.bundle"},
                {"dynamic_embedded", "AdNetwork.xcframework"},
                {"dynamic_embedded", "Loose.framework"},
                {"dynamic_embedded", "Bare.framework"},
                {"dynamic_embedded", "Mismatch.framework"},
                {"dynamic_embedded", "NeedsNewer.framework"},
                {"embedded_plist_incomplete", "Bare.framework"},
                {"embedded_minimum_os_mismatch", "Mismatch.framework"},
                {"framework_needs_newer_ios", "NeedsNewer.framework"},
                {"library_not_embedded", "NaverLogin.xcframework"},
                {"bundle_executable_key", "Strings.bundle"},
                {"privacy_manifest_left_out", "Promises.framework"}});
    return own;
}

std::map<std::string, std::string> with_dynamic_reasons(std::map<std::string, std::string> own) {
    for (const char* path :
         {"AdNetwork.xcframework", "Loose.framework", "Bare.framework", "Mismatch.framework", "NeedsNewer.framework",
          "Legacy.framework", "Smartlook.xcframework", "FatLogin.framework", "FBSDKCoreKit.framework"})
        own.emplace(path, "dynamic binary");
    return own;
}

TEST(WhatXcodeWillMakeOfIt, EachEditionLeavesAProjectThatBuildsLaunchesAndWarnsOfWhatAppStoreConnectRefuses) {
    const EditionCase cases[] = {
        // China: its list names only DXRiskWithIDFA, so every other dynamic item is embedded for
        // its binary; the bundle in Analytics.framework is registered and carries its manifest.
        {"0",
         {"sdklibs/AdNetwork.xcframework", "sdklibs/AppAuth.xcframework", "sdklibs/AppLovinSDK.xcframework",
          "sdklibs/Bare.framework", "sdklibs/DXRiskWithIDFA.framework", "sdklibs/FBLPromises.framework",
          "sdklibs/FBSDKCoreKit.framework", "sdklibs/FatLogin.framework", "sdklibs/GoogleSignIn.xcframework",
          "sdklibs/Legacy.framework", "sdklibs/Loose.framework", "sdklibs/Mismatch.framework",
          "sdklibs/NeedsNewer.framework", "sdklibs/Smartlook.xcframework"},
         {"sdklibs/AdNetwork.xcframework", "sdklibs/AppAuth.xcframework", "sdklibs/AppLovinSDK.xcframework",
          "sdklibs/FBAEMKit.xcframework", "sdklibs/GTMSessionFetcher.xcframework", "sdklibs/GoogleSignIn.xcframework",
          "sdklibs/NaverLogin.xcframework", "sdklibs/Sessions.xcframework", "sdklibs/SimOnly.xcframework",
          "sdklibs/Smartlook.xcframework"},
         {"sdklibs/AppLovinSDK.xcframework/ios-arm64/AppLovinSDK.framework/AppLovinSDKResources.bundle",
          "sdklibs/GoogleSignIn.xcframework/ios-arm64/GoogleSignIn.framework/GoogleSignIn.bundle"},
         with_common_warnings({{"dynamic_embedded", "AppLovinSDK.xcframework"},
                               {"dynamic_embedded", "GoogleSignIn.xcframework"},
                               {"dynamic_embedded", "FBLPromises.framework"},
                               {"dynamic_embedded", "AppAuth.xcframework"},
                               {"sdk_signature_missing", "FBLPromises.framework"},
                               {"embedded_minimum_os_mismatch", "DXRiskWithIDFA.framework"}}),
         with_dynamic_reasons({{"DXRiskWithIDFA.framework", "edition list"},
                               {"FBLPromises.framework", "dynamic binary"},
                               {"AppAuth.xcframework", "dynamic binary"},
                               {"AppLovinSDK.xcframework", "dynamic binary"},
                               {"GoogleSignIn.xcframework", "dynamic binary"}})},
        // Oversea: its list embeds AppLovinSDK, GoogleSignIn and TwitterKit, and would embed the
        // library xcframework GTMSessionFetcher; Sessions is taken out of the build.
        {"1",
         {"sdklibs/AdNetwork.xcframework", "sdklibs/AppAuth.xcframework", "sdklibs/AppLovinSDK.xcframework",
          "sdklibs/Bare.framework", "sdklibs/FBSDKCoreKit.framework", "sdklibs/FatLogin.framework",
          "sdklibs/GoogleSignIn.xcframework", "sdklibs/Legacy.framework", "sdklibs/Loose.framework",
          "sdklibs/Mismatch.framework", "sdklibs/NeedsNewer.framework", "sdklibs/Smartlook.xcframework",
          "sdklibs/TwitterKit.framework"},
         {"sdklibs/AdNetwork.xcframework", "sdklibs/AppAuth.xcframework", "sdklibs/AppLovinSDK.xcframework",
          "sdklibs/FBAEMKit.xcframework", "sdklibs/GTMSessionFetcher.xcframework", "sdklibs/GoogleSignIn.xcframework",
          "sdklibs/NaverLogin.xcframework", "sdklibs/SimOnly.xcframework", "sdklibs/Smartlook.xcframework"},
         {},
         with_common_warnings({{"library_not_embedded", "GTMSessionFetcher.xcframework"},
                               {"embedded_minimum_os_mismatch", "TwitterKit.framework"},
                               {"privacy_manifest_left_out", "Analytics.framework"}}),
         with_dynamic_reasons({{"AppLovinSDK.xcframework", "edition list"},
                               {"AppAuth.xcframework", "edition list"},
                               {"GoogleSignIn.xcframework", "edition list"},
                               {"TwitterKit.framework", "edition list"}})},
    };
    for (const EditionCase& c : cases) {
        SCOPED_TRACE(std::string("edition ") + c.edition);
        testing::TemporaryFolder folder;
        const testing::EngineFiles files(folder.path() / "lumen");
        testing::copy_example(files.root);
        make_vendor_sdk(files.sdk);
        set_project_deployment_target(files.pbxproj, "13.0");
        const fs::path report_path = folder.path() / "report.json";
        const auto preview = testing::run_on_example(files, c.edition, {{"SDKWIRE_PREVIEW", "1"}});
        ASSERT_EQ(preview.exit_status, 0) << preview.standard_error;
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            const auto result = testing::run_on_example(files, c.edition, {{"SDKWIRE_REPORT", report_path.string()}});
            ASSERT_EQ(result.exit_status, 0) << result.standard_error;
            const json report = json::parse(testing::read_whole_file(report_path));
            EXPECT_EQ(warnings_of(report), c.warnings);
            EXPECT_EQ(embed_reasons_of(report), c.embed_reasons);
            std::size_t warning_lines = 0;
            for (std::size_t at = 0; (at = result.standard_error.find("sdkwire: warning: ", at)) != std::string::npos;
                 ++at)
                ++warning_lines;
            EXPECT_EQ(warning_lines, report.at("warnings").size()) << result.standard_error;
            if (run == 1) {
                EXPECT_EQ(preview.standard_error, result.standard_error) << "the preview warns as the run does";
            }
            for (const json& warning : report.at("warnings")) {
                const std::string path = warning.at("path");
                const std::string line = "sdkwire: warning: " + (path.empty() ? "" : path + ": ") +
                                         warning.at("message").get<std::string>() + "\n";
                EXPECT_NE(result.standard_error.find(line), std::string::npos) << line;
            }
            EXPECT_EQ(result.standard_error.find("Frameworks folder"), std::string::npos)
                << "no static framework on a list is called unsound while Xcode strips its binary";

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
            EXPECT_TRUE(runpath_everywhere(files.pbxproj));
        }
    }
}

// Since Xcode 15 an embedded static framework loses its binary in the copy, unless the project
// tells Xcode to keep it: only then is embedding one unsound.
TEST(WhatXcodeWillMakeOfIt, AStaticFrameworkEmbeddedIsWarnedOfOnlyWhereXcodeKeepsItsBinary) {
    const struct {
        const char* edition;
        const char* listed_static;
    } cases[] = {{"0", "DXRiskWithIDFA.framework"}, {"1", "TwitterKit.framework"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition);
        testing::TemporaryFolder folder;
        const testing::EngineFiles files(folder.path() / "lumen");
        testing::copy_example(files.root);
        make_vendor_sdk(files.sdk);
        const fs::path report_path = folder.path() / "report.json";
        for (const char* kept : {"", "NO"}) {
            if (*kept != '\0') set_target_setting(files.pbxproj, "REMOVE_STATIC_EXECUTABLES_FROM_EMBEDDED_BUNDLES", kept);
            const auto result = testing::run_on_example(files, c.edition, {{"SDKWIRE_REPORT", report_path.string()}});
            ASSERT_EQ(result.exit_status, 0) << result.standard_error;
            const auto warnings = warnings_of(json::parse(testing::read_whole_file(report_path)));
            EXPECT_EQ(warnings.contains({"static_embedded", c.listed_static}), *kept != '\0') << kept;
            EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                    [](const auto& warning) { return warning.first == "static_embedded"; }),
                      *kept != '\0' ? 1 : 0);
        }
        EXPECT_NE(testing::read_whole_file(report_path).find("REMOVE_STATIC_EXECUTABLES_FROM_EMBEDDED_BUNDLES = NO in "
                                                              "Debug (target), Release (target)"),
                  std::string::npos);
    }
}

std::vector<std::string> search_paths(const fs::path& pbxproj, const std::string& setting) {
    const XcodeProject project = XcodeProject::open(pbxproj.string());
    std::vector<std::string> entries;
    for (const ObjectId& configuration : project.target_configurations(*project.find_target_by_name("lumen-mobile"))) {
        const auto value = project.read_setting(configuration, setting);
        if (!value) continue;
        if (const auto* list = std::get_if<std::vector<std::string>>(&*value)) {
            entries.insert(entries.end(), list->begin(), list->end());
        } else {
            entries.push_back(std::get<std::string>(*value));
        }
    }
    return entries;
}

// An SDK update that drops a folder of libraries leaves no search path to it; the user's own
// entries below the staging folder (patterns, other variables) stay.
TEST(WhatXcodeWillMakeOfIt, ASearchPathToAFolderTheNewSdkDropsGoesAndTheUsersEntriesStay) {
    for (const char* edition : {"0", "1"}) {
        SCOPED_TRACE(edition);
        testing::TemporaryFolder folder;
        const testing::EngineFiles files(folder.path() / "lumen");
        testing::copy_example(files.root);
        make_vendor_sdk(files.sdk);
        ASSERT_EQ(testing::run_on_example(files, edition).exit_status, 0);
        const std::string libs = "$(PROJECT_DIR)/sdklibs/Libs";
        auto entries = search_paths(files.pbxproj, "LIBRARY_SEARCH_PATHS");
        ASSERT_EQ(std::count(entries.begin(), entries.end(), libs), 2);

        {
            XcodeProject project = XcodeProject::open(files.pbxproj.string());
            for (const ObjectId& configuration :
                 project.target_configurations(*project.find_target_by_name("lumen-mobile"))) {
                for (const char* own : {"$(PROJECT_DIR)/sdklibs/**", "\"$(PROJECT_DIR)/sdklibs/$(CONFIGURATION)\"",
                                        "\"$(PROJECT_DIR)/sdklibs/Gone Folder\""})
                    project.append_to_setting(configuration, "LIBRARY_SEARCH_PATHS", own);
            }
            project.save();
        }
        fs::remove_all(files.sdk / "Libs");
        const auto second = testing::run_on_example(files, edition);
        ASSERT_EQ(second.exit_status, 0) << second.standard_error;
        entries = search_paths(files.pbxproj, "LIBRARY_SEARCH_PATHS");
        EXPECT_EQ(std::count(entries.begin(), entries.end(), libs), 0);
        EXPECT_EQ(std::count(entries.begin(), entries.end(), "\"$(PROJECT_DIR)/sdklibs/Gone Folder\""), 0);
        EXPECT_EQ(std::count(entries.begin(), entries.end(), "$(PROJECT_DIR)/sdklibs/**"), 2);
        EXPECT_EQ(std::count(entries.begin(), entries.end(), "\"$(PROJECT_DIR)/sdklibs/$(CONFIGURATION)\""), 2);
        for (const char* setting : {"LIBRARY_SEARCH_PATHS", "FRAMEWORK_SEARCH_PATHS"}) {
            for (const std::string& entry : search_paths(files.pbxproj, setting)) {
                if (!entry.starts_with("$(PROJECT_DIR)/sdklibs/") || entry.find_first_of("*$", 23) != std::string::npos)
                    continue;
                EXPECT_TRUE(fs::is_directory(files.staging / entry.substr(23))) << entry;
            }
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
        EXPECT_EQ(testing::without_scene_warning(result.standard_error).find("warning: "), std::string::npos)
            << result.standard_error;
    }
}

}  // namespace
}  // namespace sdkwire
