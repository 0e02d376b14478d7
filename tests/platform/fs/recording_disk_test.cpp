#include "platform/fs/recording_disk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/diagnostics/error.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::read_whole_file;
using testing::TemporaryFolder;
using testing::write_whole_file;

// An SDK folder with a link to a folder and a link to a file, and an old staging folder.
struct Trees {
    TemporaryFolder folder;
    fs::path sdk = folder.path() / "sdk";
    fs::path staging = folder.path() / "ios" / "sdklibs";

    Trees() {
        write_whole_file(sdk / "A.framework" / "A", "binary");
        write_whole_file(sdk / "B.bundle" / "icon.png", "png");
        write_whole_file(sdk / "notes.h", "header");
        write_whole_file(folder.path() / "elsewhere" / "C.framework" / "C", "c");
        fs::create_directory_symlink(folder.path() / "elsewhere" / "C.framework", sdk / "C.framework");
        fs::create_symlink(sdk / "notes.h", sdk / "linked.h");
        write_whole_file(staging / "old.h", "earlier run");
    }
};

std::string error_of(const std::function<void()>& step) {
    try {
        step();
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

TEST(RecordingDisk, HoldingBackWritesNothingAndReadsWhatWasWritten) {
    Trees trees;
    const fs::path file = trees.folder.path() / "project.pbxproj";
    write_whole_file(file, "old");
    RecordingDisk recording(RecordingDisk::Mode::hold_back, real_disk());

    recording.replace_file(file.string(), "new");
    recording.replace_file(file.string(), "newer");
    EXPECT_EQ(recording.read_file(file.string()), "newer");
    EXPECT_EQ(read_whole_file(file), "old");
    ASSERT_EQ(recording.files().size(), 1u);
    EXPECT_EQ(recording.content_before_run(recording.files()[0]), "old");
    EXPECT_EQ(recording.files()[0].after.view(), "newer");
    EXPECT_EQ(recording.files()[0].replacements, 2u);

    const std::string fresh = (trees.folder.path() / "fresh.txt").string();
    recording.replace_file(fresh, "made");
    EXPECT_EQ(recording.content_before_run(*recording.file(fresh)), std::nullopt);
    EXPECT_EQ(recording.kind_of(fresh), PathKind::other);
    EXPECT_FALSE(fs::exists(fresh));
}

// A project saved in pieces: the check sees them joined, the text given back is the one recorded
// (and, held back, the one a later reading gives), and a check that throws records nothing.
TEST(RecordingDisk, PiecesSavedAreCheckedRecordedAndGivenBack) {
    for (const auto mode : {RecordingDisk::Mode::hold_back, RecordingDisk::Mode::write_through}) {
        TemporaryFolder folder;
        const fs::path file = folder.path() / "project.pbxproj";
        write_whole_file(file, "old");
        RecordingDisk recording(mode, real_disk());
        const std::vector<std::string_view> refused = {"bad"};
        EXPECT_THROW(recording.replace_file_checked(
                         file.string(), refused, [&](std::string_view) { throw Error::at(file.string(), "no"); },
                         nullptr),
                     Error);
        EXPECT_TRUE(recording.files().empty());

        const std::vector<std::string_view> pieces = {"ne", "w"};
        std::string checked;
        const FileText given = recording.replace_file_checked(
            file.string(), pieces, [&](std::string_view text) { checked = std::string(text); }, nullptr);
        EXPECT_EQ(checked, "new");
        EXPECT_EQ(given.view(), "new");
        ASSERT_EQ(recording.files().size(), 1u);
        EXPECT_EQ(recording.files()[0].after.view().data(), given.view().data()) << "one buffer, shared";
        EXPECT_EQ(recording.read_text(file.string()).view(), "new");
        EXPECT_EQ(read_whole_file(file), mode == RecordingDisk::Mode::hold_back ? "old" : "new");
    }
}

TEST(RecordingDisk, HeldBackCopyListsAsTheRealCopyWould) {
    Trees trees;
    RecordingDisk recording(RecordingDisk::Mode::hold_back, real_disk());
    const std::string staging = trees.staging.string();

    recording.remove_tree(staging);
    EXPECT_EQ(recording.kind_of(staging), PathKind::nothing);
    EXPECT_EQ(recording.kind_of(staging + "/old.h"), PathKind::nothing);
    EXPECT_FALSE(recording.list_folder(staging));
    recording.copy_tree(trees.sdk.string(), staging, nullptr);
    EXPECT_TRUE(fs::exists(trees.staging / "old.h")) << "nothing is removed for real";

    // The real copy, made elsewhere, is what the held-back one must look like.
    const std::string real_copy = (trees.folder.path() / "real" / "sdklibs").string();
    real_disk().copy_tree(trees.sdk.string(), real_copy, nullptr);
    const auto names_and_kinds = [](const std::optional<std::vector<FolderEntry>>& entries) {
        std::vector<std::pair<std::string, PathKind>> result;
        if (entries)
            for (const FolderEntry& entry : *entries) result.emplace_back(entry.name, entry.kind);
        std::sort(result.begin(), result.end());
        return result;
    };
    for (const std::string below : {"", "/A.framework", "/C.framework", "/B.bundle"}) {
        EXPECT_EQ(names_and_kinds(recording.list_folder(staging + below)),
                  names_and_kinds(real_disk().list_folder(real_copy + below)))
            << below;
        EXPECT_EQ(recording.kind_of(staging + below), PathKind::folder) << below;
    }
    EXPECT_EQ(recording.kind_of(staging + "/linked.h"), PathKind::other);
    EXPECT_EQ(recording.kind_of(staging + "/missing.h"), PathKind::nothing);
    EXPECT_EQ(recording.read_file(staging + "/C.framework/C"), "c");

    // The walk meets entries in the order the source lists them.
    const auto names = [](const std::optional<std::vector<FolderEntry>>& entries) {
        std::vector<std::string> result;
        if (entries)
            for (const FolderEntry& entry : *entries) result.push_back(entry.name);
        return result;
    };
    EXPECT_EQ(names(recording.list_folder(staging)), names(real_disk().list_folder(trees.sdk.string())));

    ASSERT_EQ(recording.trees().size(), 2u);
    EXPECT_EQ(recording.trees()[0].entries, 1u);
    EXPECT_EQ(recording.trees()[1].entries, 8u);  // 3 folders, 5 files, links followed
    EXPECT_EQ(recording.trees()[1].bytes, std::string("binarypngheaderheaderc").size());
}

TEST(RecordingDisk, HeldBackCopyStopsWhereTheRealCopyStops) {
    struct Fault {
        const char* name;
        std::function<void(const fs::path& sdk)> make;
    };
    const std::vector<Fault> faults = {
        {"a link that leads nowhere", [](const fs::path& sdk) { fs::create_symlink(sdk / "gone", sdk / "dangling"); }},
        {"a link cycle", [](const fs::path& sdk) { fs::create_directory_symlink(sdk, sdk / "B.bundle" / "loop"); }},
        {"a fifo", [](const fs::path& sdk) { ::mkfifo((sdk / "pipe").c_str(), 0600); }},
    };
    for (const Fault& fault : faults) {
        Trees trees;
        fault.make(trees.sdk);
        RecordingDisk recording(RecordingDisk::Mode::hold_back, real_disk());
        const std::string held =
            error_of([&] { recording.copy_tree(trees.sdk.string(), trees.staging.string(), nullptr); });
        fs::remove_all(trees.staging);
        const std::string real =
            error_of([&] { real_disk().copy_tree(trees.sdk.string(), trees.staging.string(), nullptr); });
        EXPECT_NE(real, "no error") << fault.name;
        EXPECT_EQ(held, real) << fault.name;
    }
}

TEST(RecordingDisk, WritingThroughKeepsTheRecordAndWrites) {
    Trees trees;
    const fs::path file = trees.folder.path() / "Info.plist";
    write_whole_file(file, "old");
    RecordingDisk recording(RecordingDisk::Mode::write_through, real_disk());
    EXPECT_EQ(recording.read_file(file.string()), "old");
    recording.replace_file(file.string(), "new");
    EXPECT_EQ(read_whole_file(file), "new");
    EXPECT_EQ(recording.files()[0].before, "old");

    recording.remove_tree(trees.staging.string());
    recording.copy_tree(trees.sdk.string(), trees.staging.string(), nullptr);
    EXPECT_TRUE(fs::exists(trees.staging / "C.framework" / "C"));
    EXPECT_FALSE(fs::exists(trees.staging / "old.h"));
}

}  // namespace
}  // namespace sdkwire
