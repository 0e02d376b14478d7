#include "platform/fs/atomic_write.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/diagnostics/error.h"
#include "platform/fs/disk.h"
#include "support/run_binary.h"
#include "support/unprivileged.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;
using testing::read_whole_file;
using testing::TemporaryFolder;
using testing::write_whole_file;

mode_t mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

class UmaskSetting {
public:
    explicit UmaskSetting(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskSetting() { ::umask(previous_); }

private:
    mode_t previous_;
};

// Writes past this size fail with EFBIG, even for root: a write failure after the temporary file
// has been made, which permission bits cannot give here.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }

private:
    rlimit previous_{};
    void (*previous_handler_)(int) = nullptr;
};

TEST(ReplaceFileAtomically, KeepsPermissionBitsAndLeavesNothingBeside) {
    for (const mode_t mode : {0600, 0640, 0755, 0444, 04750}) {
        // Only root may write a file of mode 0444, and only root's run replaces it (see below).
        if (mode == 0444 && ::geteuid() != 0) continue;
        TemporaryFolder folder;
        const fs::path file = folder.path() / "project.pbxproj";
        write_whole_file(file, "old content that is longer than the new one");
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);

        replace_file_atomically(file.string(), std::string("new\0content", 11));

        EXPECT_EQ(read_whole_file(file), std::string("new\0content", 11));
        EXPECT_EQ(mode_of(file), mode) << std::oct << mode;
        EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"project.pbxproj"});
    }
}

// The rename that puts the new content in place asks only the folder, never the file: a file the
// user may not open for writing (its owner's bits, or other users' bits for a file of another
// user) is refused before, and stays as it was, with nothing left beside it.
TEST(ReplaceFileAtomically, AFileTheUserMayNotWriteIsRefusedAndKept) {
    if (!testing::permission_bits_testable()) GTEST_SKIP() << "running as root, and root cannot be given up here";
    const std::optional<testing::User> user = testing::unprivileged_user();
    struct Case {
        const char* name;
        mode_t mode;
        bool owned_by_another;  // needs root to set up
        bool replaced;
    };
    const Case cases[] = {
        {"read-only for its owner", 0444, false, false},
        {"writable by its owner", 0644, false, true},
        {"writable by its owner only, owned by another", 0644, true, false},
        {"writable by others, owned by another", 0666, true, true},
    };
    for (const Case& c : cases) {
        if (c.owned_by_another && !user) continue;
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const fs::path file = folder.path() / "Info.plist";
        write_whole_file(file, "old");
        testing::hand_over(folder.path(), user);
        if (c.owned_by_another) {
            ASSERT_EQ(::lchown(file.c_str(), 0, 0), 0);
        }
        ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);

        const int status = testing::status_in_child_as(user, [&] {
            try {
                replace_file_atomically(file.string(), "new");
                return 0;
            } catch (const Error& error) {
                return std::string(error.what()) == file.string() +
                                                        ": is read-only for the user running sdkwire, "
                                                        "so it is not replaced (make it writable, or "
                                                        "open it for edit in version control, and run "
                                                        "again)"
                           ? 1
                           : 2;
            }
        });
        EXPECT_EQ(status, c.replaced ? 0 : 1);
        EXPECT_EQ(read_whole_file(file), c.replaced ? "new" : "old");
        if (!c.replaced) {
            EXPECT_EQ(mode_of(file), c.mode);
        }
        EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"Info.plist"});
    }
}

TEST(ReplaceFileAtomically, NewFileGets0644LessTheUmask) {
    const struct {
        mode_t umask;
        mode_t expected;
    } cases[] = {{022, 0644}, {077, 0600}, {0, 0644}};
    for (const auto& c : cases) {
        TemporaryFolder folder;
        const fs::path file = folder.path() / "Info.plist";
        {
            UmaskSetting umask(c.umask);
            replace_file_atomically(file.string(), "<plist/>");
        }
        EXPECT_EQ(read_whole_file(file), "<plist/>");
        EXPECT_EQ(mode_of(file), c.expected) << "umask " << std::oct << c.umask;
    }
}

TEST(ReplaceFileAtomically, ReplacesTheFileAChainOfLinksLeadsTo) {
    TemporaryFolder folder;
    fs::create_directories(folder.path() / "real" / "deep");
    fs::create_directories(folder.path() / "links");
    const fs::path target = folder.path() / "real" / "deep" / "AppDelegate.mm";
    write_whole_file(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
    // A relative link is read relative to the folder that holds it, not the working folder.
    fs::create_symlink("../real/deep/AppDelegate.mm", folder.path() / "links" / "second");
    fs::create_symlink("links/second", folder.path() / "first");

    replace_file_atomically((folder.path() / "first").string(), "new");

    EXPECT_EQ(read_whole_file(target), "new");
    EXPECT_EQ(mode_of(target), 0604);
    EXPECT_TRUE(fs::is_symlink(folder.path() / "first"));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "links" / "second"));
    EXPECT_EQ(names_in(folder.path() / "real" / "deep"), std::set<std::string>{"AppDelegate.mm"});
}

TEST(ReplaceFileAtomically, ALinkLoopStopsWithAnErrorInsteadOfHanging) {
    TemporaryFolder folder;
    fs::create_symlink("b", folder.path() / "a");
    fs::create_symlink("a", folder.path() / "b");
    EXPECT_THROW(replace_file_atomically((folder.path() / "a").string(), "x"), Error);
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"a", "b"}));
}

TEST(ReplaceFileAtomically, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    TemporaryFolder folder;
    const fs::path file = folder.path() / "project.pbxproj";
    write_whole_file(file, "old");
    try {
        FileSizeLimit limit(1024);
        replace_file_atomically(file.string(), std::string(64 * 1024, 'x'));
        ADD_FAILURE() << "a write past the size limit was reported as done";
    } catch (const Error& error) {
        EXPECT_EQ(error.file(), file.string());
    }
    EXPECT_EQ(read_whole_file(file), "old");
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"project.pbxproj"});
}

// The pieces make one file, small ones gathered and large ones written as they are; the check
// sees what the new file holds before it is put in place, and the text given back is that.
TEST(ReplaceFileAtomically, PiecesAreCheckedAsTheNewFileHoldsThem) {
    TemporaryFolder folder;
    const fs::path file = folder.path() / "project.pbxproj";
    const std::string large(100 * 1024, 'L');
    const struct {
        const char* what;
        std::vector<std::string_view> pieces;
        std::string content;
    } cases[] = {
        {"small pieces", {"a", "", "bc", std::string_view("\0d", 2)}, std::string("abc\0d", 5)},
        {"small around large", {"<", large, ">"}, "<" + large + ">"},
        {"nothing", {}, ""},
    };
    for (const auto& c : cases) {
        write_whole_file(file, "old");
        std::string checked = "(not called)";
        const FileText written = replace_file_atomically_checked(
            file.string(), c.pieces, [&](std::string_view text) { checked = std::string(text); }, nullptr);
        EXPECT_TRUE(checked == c.content) << c.what;
        EXPECT_TRUE(written.view() == c.content) << c.what;
        EXPECT_TRUE(read_whole_file(file) == c.content) << c.what;
        EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"project.pbxproj"}) << c.what;
    }
}

// A save's pieces lie in the buffer of the text read, which is given as the room to read the new
// content back into: they are all written before it is written over, and the text given back
// lies in that buffer where it fits. A text whose buffer is still shared gives none.
TEST(ReplaceFileAtomically, ReadsTheNewContentBackIntoTheRoomThePiecesLieIn) {
    TemporaryFolder folder;
    const fs::path file = folder.path() / "project.pbxproj";
    std::string original;
    for (int i = 0; original.size() < 300 * 1024; ++i) original += std::to_string(i) + ",";
    for (const std::size_t spare : {std::size_t{64 * 1024}, std::size_t{0}}) {
        SCOPED_TRACE(spare);
        write_whole_file(file, "old");
        std::string read;
        read.reserve(original.size() + spare);
        read = original;
        FileText text(std::move(read));
        const std::string_view source = text.view();
        // Moved about and grown, as a save splices the text read: by more than any allocator
        // rounds a buffer up.
        const std::string added(256, '+');
        const std::vector<std::string_view> pieces = {source.substr(200 * 1024), added, source.substr(0, 1000),
                                                      source.substr(1000, 200 * 1024 - 1000)};
        const std::string expected = joined(pieces);
        const char* const buffer = source.data();
        std::string checked;
        const FileText written = replace_file_atomically_checked(
            file.string(), pieces, [&](std::string_view content) { checked = std::string(content); },
            [&] { return text.take_buffer(); });
        EXPECT_TRUE(checked == expected);
        EXPECT_TRUE(written.view() == expected);
        EXPECT_TRUE(read_whole_file(file) == expected);
        EXPECT_TRUE(text.view().empty());
        EXPECT_EQ(written.view().data() == buffer, spare > 0) << "read back into the room where it fits";
    }
    FileText shared{std::string(original)};
    const FileText copy = shared;
    EXPECT_TRUE(shared.take_buffer().empty());
    EXPECT_EQ(shared.view(), copy.view());
}

TEST(ReplaceFileAtomically, ACheckThatThrowsKeepsTheOldFileAndLeavesNoTemporary) {
    TemporaryFolder folder;
    const fs::path file = folder.path() / "project.pbxproj";
    write_whole_file(file, "old");
    const std::vector<std::string_view> pieces = {"new ", "content"};
    EXPECT_THROW(
        replace_file_atomically_checked(
            file.string(), pieces, [&](std::string_view) { throw Error::at(file.string(), "refused"); }, nullptr),
        Error);
    EXPECT_EQ(read_whole_file(file), "old");
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"project.pbxproj"});
}

TEST(ReplaceFileAtomically, RefusesPathsWhereNoFileCanStand) {
    TemporaryFolder folder;
    write_whole_file(folder.path() / "plain", "kept");
    fs::create_directories(folder.path() / "folder" / "inside");
    const std::string cases[] = {
        (folder.path() / "plain" / "child").string(),      // the parent is a file
        (folder.path() / "missing" / "child").string(),    // the parent does not exist
        (folder.path() / "folder").string(),               // a folder stands there
        (folder.path() / std::string(300, 'n')).string(),  // a name longer than any file system takes
    };
    for (const std::string& path : cases) {
        try {
            replace_file_atomically(path, "x");
            ADD_FAILURE() << path << ": no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.file(), path);
        }
    }
    EXPECT_EQ(read_whole_file(folder.path() / "plain"), "kept");
    EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"plain", "folder"}));
    EXPECT_EQ(names_in(folder.path() / "folder"), std::set<std::string>{"inside"});
}

TEST(ReplaceFileAtomically, ANameOfFullLengthStillGetsATemporaryBesideIt) {
    TemporaryFolder folder;
    // 255 bytes, ending in a character of several bytes that a cut must not split.
    const std::string name = std::string(251, 'a') + "\xE6\x96\x87" + "b";
    const fs::path file = folder.path() / name;
    write_whole_file(file, "old");
    replace_file_atomically(file.string(), "new");
    EXPECT_EQ(read_whole_file(file), "new");
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{name});
}

}  // namespace
}  // namespace sdkwire
