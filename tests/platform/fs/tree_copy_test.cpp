#include "platform/fs/tree_copy.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/diagnostics/error.h"
#include "platform/fs/file_status.h"
#include "platform/fs/kept_links.h"
#include "platform/fs/tree_survey.h"
#include "platform/fs/unique_fd.h"
#include "support/run_binary.h"
#include "support/signed_xcframework.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::read_whole_file;
using testing::TemporaryFolder;
using testing::write_whole_file;

struct stat status_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}

void set_times(const fs::path& path, timespec accessed, timespec modified) {
    const timespec times[2] = {accessed, modified};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

std::string error_file_of(const std::string& from, const std::string& to) {
    try {
        copy_folder_tree(from, to);
    } catch (const Error& error) {
        return error.file();
    }
    return "(no error)";
}

TEST(CopyFolderTree, KeepsContentPermissionBitsAndTimesOfEverything) {
    TemporaryFolder folder;
    const fs::path sdk = folder.path() / "sdk";
    fs::create_directories(sdk / "A.framework" / "Headers");
    fs::create_directories(sdk / "locked" / "inner");
    fs::create_directories(sdk / "empty");
    const std::map<std::string, std::string> contents = {
        {"A.framework/A", std::string(3 * 1024 * 1024 + 17, 'b')},
        {"A.framework/Headers/A.h", "#import <Foundation/Foundation.h>\n"},
        {"empty.h", ""},
        {"locked/inner/tool", "#!/bin/sh\n"},
    };
    for (const auto& [path, content] : contents) write_whole_file(sdk / path, content);
    const std::map<std::string, mode_t> modes = {
        {"A.framework/A", 0755}, {"A.framework/Headers/A.h", 0444},
        {"empty.h", 0600},       {"locked/inner/tool", 04755},
        {"A.framework", 0755},   {"A.framework/Headers", 0711},
        {"locked/inner", 0555},  {"locked", 0500},
        {"empty", 0700},         {".", 0750},
    };
    // Times are set after everything is made, and nothing is listed afterwards, since listing a
    // folder or reading a file may change its access time.
    std::map<std::string, std::array<timespec, 2>> times;
    long second = 1000000000;
    for (const auto& [path, mode] : modes) {
        times[path] = {timespec{second, 123456789}, timespec{second + 7, 987654321}};
        second += 100;
    }
    for (const auto& [path, mode] : modes) ASSERT_EQ(::chmod((sdk / path).c_str(), mode), 0) << path;
    for (const auto& [path, pair] : times) set_times(sdk / path, pair[0], pair[1]);

    const fs::path staging = folder.path() / "missing" / "ios" / "sdklibs";
    copy_folder_tree(sdk.string(), staging.string());

    for (const auto& [path, mode] : modes) {
        const struct stat copied = status_of(staging / path);
        EXPECT_EQ(permission_bits(copied), mode) << path;
        const auto copied_times = access_and_modification_times(copied);
        for (int which : {0, 1}) {
            EXPECT_EQ(copied_times[which].tv_sec, times[path][which].tv_sec) << path << " time " << which;
            EXPECT_EQ(copied_times[which].tv_nsec, times[path][which].tv_nsec) << path << " time " << which;
        }
    }
    for (const auto& [path, content] : contents) EXPECT_TRUE(read_whole_file(staging / path) == content) << path;
}

TEST(CopyFolderTree, FollowsLinksAndCopiesWhatTheyLeadTo) {
    TemporaryFolder folder;
    const fs::path elsewhere = folder.path() / "elsewhere";
    fs::create_directories(elsewhere / "Shared.bundle");
    write_whole_file(elsewhere / "Shared.bundle" / "icon.png", "png");
    write_whole_file(elsewhere / "libshared.a", "archive");
    const fs::path sdk = folder.path() / "sdk";
    fs::create_directories(sdk / "Real.framework");
    write_whole_file(sdk / "Real.framework" / "Real", "binary");
    fs::create_directory_symlink("../elsewhere/Shared.bundle", sdk / "Shared.bundle");
    fs::create_symlink(elsewhere / "libshared.a", sdk / "libshared.a");
    // Two links to one folder are no cycle: each gives a copy.
    fs::create_directory_symlink("Real.framework", sdk / "Alias.framework");

    const fs::path staging = folder.path() / "sdklibs";
    copy_folder_tree(sdk.string(), staging.string());

    for (const char* path : {"Shared.bundle", "Alias.framework"}) {
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(staging / path))) << path;
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(staging / "libshared.a")));
    EXPECT_EQ(read_whole_file(staging / "Shared.bundle" / "icon.png"), "png");
    EXPECT_EQ(read_whole_file(staging / "libshared.a"), "archive");
    EXPECT_EQ(read_whole_file(staging / "Alias.framework" / "Real"), "binary");
    EXPECT_EQ(read_whole_file(staging / "Real.framework" / "Real"), "binary");
}

TEST(KeptLinks, OnlyARelativeTargetThatStaysInsideTheOutermostXcframeworkIsKept) {
    const XcframeworkPlace top;
    const XcframeworkPlace xcframework = top.entered("Vendor.xcframework");
    const XcframeworkPlace framework =
        xcframework.entered("macos-arm64_x86_64").entered("Vendor.framework").entered("Inner.xcframework");
    const struct {
        const char* name;
        const XcframeworkPlace& place;
        const char* target;
        bool kept;
    } cases[] = {
        {"a sibling", framework, "Versions/Current/Vendor", true},
        {"up and down again", framework, "../Vendor.framework/./Versions", true},
        {"up to the xcframework's root", framework, "../../..", true},
        {"above the outermost xcframework", framework, "../../../../Other", false},
        {"out and back in by name", xcframework, "../Vendor.xcframework/Info.plist", false},
        {"absolute", framework, "/Library/Frameworks/Vendor.framework", false},
        {"empty", framework, "", false},
        {"outside any xcframework", top, "Real.framework", false},
        {"a folder named like one but not entered", top.entered("Libs"), "a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.place.keeps_inside(c.target), c.kept) << c.name;
}

TEST(CopyFolderTree, KeepsTheLinksOfASignedXcframeworkAsLinksAndFollowsEveryOther) {
    TemporaryFolder folder;
    const fs::path sdk = folder.path() / "sdk";
    testing::make_sdk_with_signed_xcframework(sdk, folder.path() / "outside");
    const fs::path macos = sdk / "Vendor.xcframework/macos-arm64_x86_64";
    // Links inside it that it does not keep: one that leaves it, one absolute.
    fs::create_directory_symlink("../../../outside", macos / "Leaves");
    fs::create_symlink((macos / "Vendor.framework/Versions/A/Vendor").string(), macos / "Absolute");

    const fs::path staging = folder.path() / "sdklibs";
    copy_folder_tree(sdk.string(), staging.string());

    for (const auto& [path, target] : testing::versioned_framework_links()) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(fs::is_symlink(staging / path));
        EXPECT_EQ(fs::read_symlink(staging / path).string(), target);
    }
    EXPECT_EQ(read_whole_file(staging / "Vendor.xcframework/macos-arm64_x86_64/Vendor.framework/Vendor"),
              "!<arch>\nmacos\n");
    for (const char* followed : {"Extras", "Vendor.xcframework/macos-arm64_x86_64/Leaves"}) {
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(staging / followed))) << followed;
    }
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(staging / "Vendor.xcframework/macos-arm64_x86_64/Absolute")));
    EXPECT_EQ(read_whole_file(staging / "Extras/Shared.bundle/strings.txt"), "shared\n");

    // The preview's survey sees what the copy makes: the kept links as links, not entered.
    const CopySurvey survey = survey_copy(sdk.string(), (folder.path() / "other").string());
    std::map<std::string, PathKind> framework_entries;
    for (const FolderEntry& entry : survey.folders.at("Vendor.xcframework/macos-arm64_x86_64/Vendor.framework"))
        framework_entries.emplace(entry.name, entry.kind);
    EXPECT_EQ(framework_entries, (std::map<std::string, PathKind>{{"Resources", PathKind::link_to_folder},
                                                                   {"Vendor", PathKind::other},
                                                                   {"Versions", PathKind::folder}}));
    EXPECT_FALSE(survey.folders.contains("Vendor.xcframework/macos-arm64_x86_64/Vendor.framework/Resources"));
    EXPECT_TRUE(survey.folders.contains("Extras/Shared.bundle"));
}

TEST(CopyFolderTree, StopsAtWhatCannotBeCopiedAndNamesIt) {
    TemporaryFolder folder;
    const fs::path sdk = folder.path() / "sdk";
    fs::create_directories(sdk / "A.framework" / "Headers");
    const struct {
        const char* name;
        void (*make)(const fs::path& entry, const fs::path& sdk);
    } cases[] = {
        {"A.framework/Headers/Parent",
         [](const fs::path& entry, const fs::path&) { fs::create_directory_symlink("../..", entry); }},
        {"A.framework/Self", [](const fs::path& entry, const fs::path&) { fs::create_directory_symlink(".", entry); }},
        {"A.framework/Top",
         [](const fs::path& entry, const fs::path& top) { fs::create_directory_symlink(top, entry); }},
        {"dangling.h", [](const fs::path& entry, const fs::path& top) { fs::create_symlink(top / "gone.h", entry); }},
        {"fifo", [](const fs::path& entry, const fs::path&) { ASSERT_EQ(::mkfifo(entry.c_str(), 0644), 0); }},
        {"device", [](const fs::path& entry, const fs::path&) { fs::create_symlink("/dev/null", entry); }},
        {"socket",
         [](const fs::path& entry, const fs::path&) {
             UniqueFd sock(::socket(AF_UNIX, SOCK_STREAM, 0));
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string path = entry.string();
             ASSERT_LT(path.size(), sizeof address.sun_path);
             std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
             ASSERT_EQ(::bind(sock.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         }},
    };
    for (const auto& c : cases) {
        const fs::path entry = sdk / c.name;
        c.make(entry, sdk);
        const fs::path staging = folder.path() / ("copy-" + std::to_string(&c - cases));
        EXPECT_EQ(error_file_of(sdk.string(), staging.string()), entry.string()) << c.name;
        fs::remove(entry);
    }
}

// Inside the copy every name is new, unless the file system takes two names of the source for one
// (APFS and HFS+ as macOS formats them tell no letter case apart): the second is refused instead
// of being merged into or written over the first. A destination that already holds the names
// stands for that here. The SDK's entry is named: the copy's own path is a folder of the run's.
TEST(CopyFolderTree, RefusesANameTheCopyAlreadyHolds) {
    TemporaryFolder folder;
    const fs::path sdk = folder.path() / "sdk";
    fs::create_directories(sdk / "Headers");
    write_whole_file(sdk / "Headers" / "a.h", "new");
    write_whole_file(sdk / "top.h", "new");
    for (const std::string taken : {"Headers", "top.h"}) {
        SCOPED_TRACE(taken);
        const fs::path staging = folder.path() / ("copy-" + taken);
        fs::create_directories(staging / "Headers");
        write_whole_file(staging / "Headers" / "a.h", "old");
        if (taken == "top.h") {
            fs::remove_all(staging / "Headers");
            write_whole_file(staging / "top.h", "old");
        }
        try {
            copy_folder_tree(sdk.string(), staging.string());
            ADD_FAILURE() << "copied over a name already taken";
        } catch (const Error& error) {
            EXPECT_EQ(error.file(), (sdk / taken).string());  // the entry of the SDK, as the survey names it
            EXPECT_NE(error.message().find("letter case"), std::string::npos) << error.what();
        }
        EXPECT_EQ(read_whole_file(taken == "top.h" ? staging / "top.h" : staging / "Headers" / "a.h"), "old");
    }
}

TEST(CopyFolderTree, RefusesSourcesAndDestinationsThatAreNoFolders) {
    TemporaryFolder folder;
    const fs::path sdk = folder.path() / "sdk";
    fs::create_directories(sdk / "inner");
    write_whole_file(folder.path() / "file", "kept");
    fs::create_directories(folder.path() / "elsewhere");
    fs::create_directory_symlink(folder.path() / "elsewhere", folder.path() / "link_to_folder");
    const struct {
        std::string from, to, named;
    } cases[] = {
        {(folder.path() / "missing").string(), (folder.path() / "a").string(), (folder.path() / "missing").string()},
        {(folder.path() / "file").string(), (folder.path() / "b").string(), (folder.path() / "file").string()},
        {sdk.string(), (folder.path() / "file").string(), (folder.path() / "file").string()},
        {sdk.string(), (folder.path() / "file" / "below").string(), (folder.path() / "file" / "below").string()},
        {sdk.string(), (folder.path() / "link_to_folder").string(), (folder.path() / "link_to_folder").string()},
        {sdk.string(), sdk.string(), sdk.string()},
        // The destination inside the source: the copy would hold itself without end.
        {sdk.string(), (sdk / "inner" / "sdklibs").string(), (sdk / "inner" / "sdklibs").string()},
    };
    for (const auto& c : cases) EXPECT_EQ(error_file_of(c.from, c.to), c.named) << c.from << " -> " << c.to;
    EXPECT_EQ(read_whole_file(folder.path() / "file"), "kept");
    EXPECT_TRUE(fs::is_empty(folder.path() / "elsewhere"));
}

}  // namespace
}  // namespace sdkwire
