#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/xcodeproj/fixture.h"
#include "platform/xcodeproj/xcode_project.h"
#include "support/forwarding_disk.h"
#include "support/run_binary.h"

namespace sdkwire {
namespace {

namespace fs = std::filesystem;

XcodeProject parse_text(const std::string& text) { return XcodeProject::parse(text, "p.pbxproj", "game.xcodeproj"); }

// A project file on disk, as a run finds it after an earlier run: its "sdklibs" group was made
// by the editor, so its id is the one the editor derives for that group.
struct SavedFile {
    testing::TemporaryFolder folder;
    std::string path = (folder.path() / "game.xcodeproj" / "project.pbxproj").string();
    ObjectId earlier_group;

    SavedFile() {
        fs::create_directories(folder.path() / "game.xcodeproj");
        testing::write_whole_file(path, testing::fixture_project);
        XcodeProject project = XcodeProject::open(path);
        project.remove_group_by_name("sdklibs");
        earlier_group = project.add_group("sdklibs");
        project.save();
    }

};

// A run cleans and registers in one model and saves once: the ids the cleaning freed are derived
// again, and what it writes is what a save of the cleaned project, opened again and registered,
// would have written.
TEST(CleanedProject, RegisteredInTheSameModelWritesWhatTheCleanedFileOpenedAgainGives) {
    const SavedFile file;
    XcodeProject one_model = XcodeProject::open(file.path);
    one_model.remove_group_by_name("sdklibs");
    XcodeProject cleaned = XcodeProject::open(file.path);
    cleaned.remove_group_by_name("sdklibs");
    cleaned.save();
    XcodeProject opened_again = XcodeProject::open(file.path);

    AddFileOptions embedded;
    embedded.embed = true;
    for (XcodeProject* project : {&one_model, &opened_again}) {
        const ObjectId group = project->add_group("sdklibs");
        EXPECT_EQ(group, file.earlier_group);
        project->add_file("/w/game/native/engine/ios/sdklibs/Kit.framework", "game-mobile", group, embedded);
    }
    EXPECT_EQ(one_model.write(), opened_again.write());
}

// Another program's version of the file is never lost: a save finds the file written since it was
// read (cut short, rewritten, replaced by a rename) and stops, leaving that version; a save after
// the run's own save goes on.
TEST(OpenAndSave, AFileWrittenByAnotherProgramSinceItWasReadIsNotReplaced) {
    const std::function<void(const std::string&)> writes[] = {
        [](const std::string& path) { fs::resize_file(path, 100); },
        [](const std::string& path) { testing::write_whole_file(path, std::string(testing::fixture_project) + "\n"); },
        [](const std::string& path) {
            testing::write_whole_file(path + ".new", "// other\n");
            fs::rename(path + ".new", path);
        },
    };
    for (const auto& write : writes) {
        const SavedFile file;
        XcodeProject project = XcodeProject::open(file.path);
        project.remove_group_by_name("sdklibs");
        project.save();  // the run's own save
        project.add_group("again");
        write(file.path);
        const std::string left = testing::read_whole_file(file.path);
        try {
            project.save();
            ADD_FAILURE() << "the other program's version was replaced";
        } catch (const Error& error) {
            EXPECT_EQ(error.file(), file.path);
            EXPECT_EQ(error.message(), "changed by another program while sdkwire ran; nothing of it was replaced; run again");
        }
        EXPECT_EQ(testing::read_whole_file(file.path), left);
    }
}

// The real disk, but the replacement fails once the save has read the new text back into the
// buffer of the text read (as a flush to the disk that fails then would).
class FailingAfterTheReadingBack final : public testing::ForwardingDisk {
public:
    FileText replace_file_checked(const std::string& path, std::span<const std::string_view> pieces,
                                  const std::function<void(std::string_view)>& check,
                                  const std::function<std::string()>& take_room) override {
        return real_disk().replace_file_checked(
            path, pieces,
            [&](std::string_view text) {
                check(text);
                throw Error::at(path, "cannot flush the new content to the disk");
            },
            take_room);
    }
};

// The text read is gone once the save has read its text back into its buffer: a project whose
// save stopped then goes on without that text, and a later save writes it whole.
TEST(OpenAndSave, AProjectWhoseSaveStoppedAfterTheReadingBackGoesOnWithoutItsText) {
    const SavedFile file;
    const std::string before = testing::read_whole_file(file.path);
    XcodeProject project = XcodeProject::open(file.path);
    project.remove_group_by_name("sdklibs");
    project.add_file("/w/native/engine/ios/sdklibs/Kit.framework", "game-mobile", project.add_group("sdklibs"));
    const auto sorted_ids = [](const XcodeProject& read) {
        std::vector<ObjectId> ids = read.object_ids();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    const std::vector<ObjectId> intended = sorted_ids(project);
    {
        FailingAfterTheReadingBack disk;
        const ScopedDisk scoped(disk);
        EXPECT_THROW(project.save(), Error);
    }
    EXPECT_EQ(testing::read_whole_file(file.path), before);
    EXPECT_EQ(sorted_ids(parse_text(project.write())), intended);
    project.save();
    EXPECT_EQ(sorted_ids(XcodeProject::open(file.path)), intended);
}

// A save writes the edits over the text read, where it stands: pieces of the text move both ways
// (objects removed early in the file, added late, and the other way round). What it writes is what
// writing gives, and the project is then as if opened from the file saved, save after save.
TEST(OpenAndSave, SavesWrittenInPlaceGiveWhatWritingGivesAndReadAsTheFileSaved) {
    const SavedFile file;
    XcodeProject project = XcodeProject::open(file.path);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        project.remove_group_by_name("sdklibs");
        const ObjectId group = project.add_group("sdklibs");
        for (int i = 0; i < 20 * (round + 1); ++i) {
            project.add_file("/w/native/engine/ios/sdklibs/Kit" + std::to_string(i) + ".framework", "game-mobile",
                             group);
        }
        project.remove_library_search_path("$(inherited)");
        const std::string expected = project.write();
        project.save();
        const std::string saved = testing::read_whole_file(file.path);
        EXPECT_EQ(saved, expected);
        EXPECT_EQ(project.write(), saved);
        EXPECT_EQ(XcodeProject::open(file.path).write(), saved);
    }
}

// The real disk, but the check before a replacement is shown another text than the one written
// (as a fault of the writer would make it), or is never asked for at all.
class CheckedOtherwise final : public testing::ForwardingDisk {
public:
    enum class Check { shown_another_text, skipped };
    explicit CheckedOtherwise(Check check) : check_(check) {}

    FileText replace_file_checked(const std::string& path, std::span<const std::string_view> pieces,
                                  const std::function<void(std::string_view)>& check,
                                  const std::function<std::string()>& /*take_room*/) override {
        std::string text = joined(pieces);
        if (check_ == Check::shown_another_text) {
            const auto at = text.find("SWIFT_VERSION = 5.0;");
            EXPECT_NE(at, std::string::npos);
            check(text.replace(at, 20, "SWIFT_VERSION = 5.1;"));
        }
        real_disk().replace_file(path, joined(pieces));
        return FileText(joined(pieces));
    }

private:
    Check check_;
};

// The save compares the text it is about to put in place with the project it holds: a text that
// reads back as another project is refused before the file is touched, and a disk that asks for no
// check still gets its save.
TEST(OpenAndSave, TheCheckBeforeTheReplacementComparesWithTheProjectSaved) {
    const SavedFile file;
    const std::string before = testing::read_whole_file(file.path);
    {
        CheckedOtherwise disk(CheckedOtherwise::Check::shown_another_text);
        const ScopedDisk scoped(disk);
        XcodeProject project = XcodeProject::open(file.path);
        project.remove_group_by_name("sdklibs");
        try {
            project.save();
            ADD_FAILURE() << "a text that reads back as another project was saved";
        } catch (const Error& error) {
            EXPECT_EQ(error.file(), file.path);
            EXPECT_TRUE(error.message().starts_with("internal error: ")) << error.what();
        }
    }
    EXPECT_EQ(testing::read_whole_file(file.path), before);

    CheckedOtherwise disk(CheckedOtherwise::Check::skipped);
    const ScopedDisk scoped(disk);
    XcodeProject project = XcodeProject::open(file.path);
    project.remove_group_by_name("sdklibs");
    const std::string expected = project.write();
    project.save();
    EXPECT_EQ(testing::read_whole_file(file.path), expected);
    EXPECT_EQ(project.write(), expected);
}

}  // namespace
}  // namespace sdkwire
