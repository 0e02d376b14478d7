#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/disk.h"
#include "platform/fs/tree_survey.h"

namespace sdkwire {

// A disk that keeps a record of what a run writes: each file replaced, with its content before
// the first replacement and after each one, and, when it holds changes back, each folder tree
// removed or copied, with its entries and bytes. The preview (SDKWIRE_PREVIEW) and the report
// (SDKWIRE_REPORT) read it.
//
// It either writes through to the disk beneath (a real run, recorded) or holds everything back
// (a preview): then nothing is written, and later reads are answered from what was "written". A
// removed tree then reads as gone, and a copied one as the copy would be, listed from its source
// as the copy would list it (links followed, the source's order), so that a walk of the copy meets
// what a real run's walk meets. The copy of a preview is surveyed first, and a fault of the source
// that would stop the real copy stops it with the same error (tree_survey.h).
class RecordingDisk final : public Disk {
public:
    enum class Mode { write_through, hold_back };

    struct FileRecord {
        std::string path;
        // Nothing when no file could be read there, and while holding back (see content_before_run).
        std::optional<std::string> before;
        FileText after;                // the content given last; only the last counts for a preview
        std::size_t replacements = 1;  // how many times the file was replaced
    };
    struct TreeRecord {
        enum class Kind { removed, copied } kind;
        std::string path;  // the tree removed, or the copy made
        std::string from;  // the folder copied; empty for a removal
        std::uint64_t entries = 0;
        std::uint64_t bytes = 0;
    };

    RecordingDisk(Mode mode, Disk& underlying);

    Mode mode() const { return mode_; }
    // The files replaced, in the order of their first replacement.
    const std::vector<FileRecord>& files() const { return files_; }
    const FileRecord* file(const std::string& path) const;
    // What the file held before the run: kept from the first read when writing through; read
    // again from the disk beneath when holding back, which nothing has changed, so that a
    // preview keeps no second copy of a large project file while the run works. Nothing when no
    // file could be read there.
    std::optional<std::string> content_before_run(const FileRecord& record) const;
    // The trees removed and copied while holding back.
    const std::vector<TreeRecord>& trees() const { return trees_; }

    std::string read_file(const std::string& path) override;
    // While holding back, a file written is the content given, shared rather than copied;
    // written through, the disk beneath reads it, with its stamp.
    FileText read_text(const std::string& path) override;
    std::optional<FileStamp> stamp_of(const std::string& path) override { return underlying_.stamp_of(path); }
    std::string read_part(const std::string& path, std::uint64_t offset, std::size_t count) override;
    void replace_file(const std::string& path, std::string_view content) override;
    // The pieces joined once: the content recorded and the one given back share that buffer.
    FileText replace_file_checked(const std::string& path, std::span<const std::string_view> pieces,
                                  const std::function<void(std::string_view)>& check,
                                  const std::function<std::string()>& take_room) override;
    PathKind kind_of(const std::string& path) override;
    std::optional<std::vector<FolderEntry>> list_folder(const std::string& path) override;
    void remove_tree(const std::string& path) override;
    // A preview removes no file.
    bool remove_file(const std::string& path) override {
        return mode_ == Mode::write_through && underlying_.remove_file(path);
    }
    void copy_tree(const std::string& from, const std::string& to, const std::atomic<bool>* stop) override;
    // Holding back, the copy is a walk that changes what this disk answers: it runs where the
    // other calls run, not beside them.
    bool copies_beside() override { return mode_ == Mode::write_through && underlying_.copies_beside(); }
    // Held back, the folder that stood at `path` is recorded as removed, before the copy that
    // takes its place, as a run that removes it and copies anew would record it; the copy held
    // at `staged` is then at `path`, and `staged` reads as the old folder gone.
    std::optional<std::string> put_folder_in_place(const std::string& staged, const std::string& path,
                                                   const std::string& aside) override;
    // Asked by the checks before the first change, when nothing is held back yet: the disk beneath
    // answers, so that a preview stops where a real run would.
    std::optional<FileIdentity> identity_of(const std::string& path) override { return underlying_.identity_of(path); }
    WriteAccess write_access(const std::string& path) override { return underlying_.write_access(path); }

private:
    struct HeldCopy {
        std::string from;
        CopySurvey survey;
    };
    // Where a path lies in a tree held back: the copy that holds it (and its path below the copy's
    // top), or the removal that took it.
    struct Place {
        const HeldCopy* copy = nullptr;
        std::string below;
        bool removed = false;
    };
    Place place_of(const std::string& path) const;
    std::optional<std::string> content_before(const std::string& path);
    // Notes the content given for the file, writing it to the disk beneath first when writing
    // through.
    void record(const std::string& path, const FileText& content);

    Mode mode_;
    Disk& underlying_;
    std::vector<FileRecord> files_;
    std::map<std::string, std::size_t> file_index_;
    std::map<std::string, std::string> first_reads_;  // what each file held when first read
    std::vector<TreeRecord> trees_;
    std::map<std::string, HeldCopy> held_copies_;  // by the copy's path
    std::vector<std::string> held_removals_;
    std::vector<std::string> swapped_out_;  // where an old folder went that is recorded as removed
};

}  // namespace sdkwire
