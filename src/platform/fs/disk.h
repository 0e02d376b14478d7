#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/file_status.h"
#include "platform/fs/file_text.h"

namespace sdkwire {

// What stands at a path, looked at without following a final symbolic link except to tell
// whether it leads to a folder.
enum class PathKind { nothing, folder, link_to_folder, other };

// Whether the user who runs the tool may replace a file, as the system's access test judges it
// (root may write what the file system allows, whatever the permission bits say).
enum class WriteAccess {
    allowed,
    file_read_only,    // the file may not be opened for writing
    folder_read_only,  // no file may be created in the folder that holds it, so no new content beside it
};

struct FolderEntry {
    std::string name;
    PathKind kind = PathKind::other;  // never `nothing`
};

// Every file-system access of the tool goes through this seam, so tests can fake the disk and
// inject failures. Failures are thrown as sdkwire::Error naming the path.
class Disk {
public:
    virtual ~Disk() = default;

    // The whole content of a file.
    virtual std::string read_file(const std::string& path) = 0;
    // The same, kept as the file's text with the file's stamp where the disk knows it (see
    // FileText). The default reads it, without a stamp.
    virtual FileText read_text(const std::string& path) { return FileText(read_file(path)); }
    // What the file at the path is now (symbolic links followed); nothing when nothing can be
    // reached there, or the disk does not tell, which is what the default does.
    virtual std::optional<FileStamp> stamp_of(const std::string& path);
    // The `count` bytes of a file from `offset` on, fewer where the file ends before, none where it
    // ends before `offset`; an error as in read_file. A disk may read only those bytes, as from a
    // large binary whose headers are wanted.
    virtual std::string read_part(const std::string& path, std::uint64_t offset, std::size_t count) {
        const std::string content = read_file(path);
        if (offset >= content.size()) return {};
        return content.substr(static_cast<std::size_t>(offset), count);
    }
    // Replaces a file atomically: the content is written beside it, flushed and renamed over it,
    // with the permission bits the file had. When the path is a symbolic link, the file it leads
    // to is replaced. A file the user may not open for writing is refused, not replaced. A
    // failure leaves the old file as it was and no temporary file behind.
    virtual void replace_file(const std::string& path, std::string_view content) = 0;
    // Replaces a file as replace_file does, with the pieces written one after another, and gives
    // the new content. `check` is shown the content as the new file holds it, before it is put in
    // place; what it throws leaves the old file as it was. `take_room` (when given) gives memory
    // to hold the new content, once no piece is needed any more: it may be the buffer the pieces
    // lie in. The default joins the pieces, checks them and replaces the file with them, and takes
    // no room.
    virtual FileText replace_file_checked(const std::string& path, std::span<const std::string_view> pieces,
                                          const std::function<void(std::string_view)>& check,
                                          const std::function<std::string()>& take_room);
    virtual PathKind kind_of(const std::string& path) = 0;
    // The entries of a folder in the order the file system gives them ("." and ".." left out),
    // or nothing when the folder cannot be listed.
    // A folder whose path is longer than the system takes in one call is reached one folder at a
    // time, as the copy reaches it.
    virtual std::optional<std::vector<FolderEntry>> list_folder(const std::string& path) = 0;
    // Removes a folder and everything in it; symbolic links inside are removed, never followed.
    virtual void remove_tree(const std::string& path) = 0;
    // Removes the file (a link itself, not what it leads to) and says so; false where nothing
    // stood there or the disk holds its changes back, which is what the default does.
    virtual bool remove_file(const std::string&) { return false; }
    // Copies a folder with everything in it, creating `to` and the folders above it. Symbolic
    // links are followed, but for those an xcframework seals, which stay links (kept_links.h);
    // contents, permission bits and access and modification times are kept.
    // A link cycle, an unreadable entry or a special file stops the copy with an error. Once
    // `stop` (when given) is raised, the copy stops at its next entry with an error.
    virtual void copy_tree(const std::string& from, const std::string& to, const std::atomic<bool>* stop) = 0;
    // Whether copy_tree may run on a thread of its own while the run makes its other calls. The
    // default allows it.
    virtual bool copies_beside() { return true; }
    // Puts the folder `staged` in the place of the folder `path` (see folder_swap.h): gives where
    // the folder that stood at `path` now lies, `staged` or `aside`, or nothing where none stood
    // there.
    virtual std::optional<std::string> put_folder_in_place(const std::string& staged, const std::string& path,
                                                           const std::string& aside) = 0;

    // What makes the file or folder at the path the one it is (device and inode), symbolic links
    // followed; nothing when nothing can be reached there. A disk that cannot tell says nothing,
    // which is what the default does.
    virtual std::optional<FileIdentity> identity_of(const std::string& path);
    // Whether replace_file could replace the file at the path for want of nothing but permission:
    // the file may be opened for writing, and a file may be created in the folder that holds it
    // (that of the file its links lead to). The default allows, leaving it to replace_file.
    virtual WriteAccess write_access(const std::string& path);
};

// The pieces of a replacement one after another, in one buffer sized once.
std::string joined(std::span<const std::string_view> pieces);

// The disk of this process: the real one unless a test has installed another.
Disk& disk();
// The operating system's file system.
Disk& real_disk();

// Installs another disk for the lifetime of this object (tests, and DeferredReplacement).
class ScopedDisk {
public:
    explicit ScopedDisk(Disk& replacement);
    ~ScopedDisk();
    ScopedDisk(const ScopedDisk&) = delete;
    ScopedDisk& operator=(const ScopedDisk&) = delete;

private:
    Disk* previous_;
};

}  // namespace sdkwire
