#include "platform/fs/atomic_write.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <future>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/fs/file_copy.h"
#include "platform/fs/file_status.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_message.h"
#include "platform/fs/unique_fd.h"
#include "platform/fs/write_access.h"

namespace sdkwire {
namespace {

// As many links in a row as the systems themselves follow before giving up.
constexpr int max_links_in_a_row = 40;
// Leaves room in a file name of 255 bytes for the dot and the unique suffix.
constexpr std::size_t max_name_part_of_temporary = 200;

struct ResolvedTarget {
    std::string path;
    std::optional<struct stat> existing;  // nothing when no file stands there yet
};

std::string read_link(const std::string& link, const std::string& named_path) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0) throw Error::at(named_path, "cannot read symbolic link " + link + ": " + system_message());
        if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

// Follows the chain of links by their text, so that the file replaced is the one the links lead
// to and the links themselves stay.
ResolvedTarget resolve_links(const std::string& path) {
    std::string current = path;
    for (int links = 0; links <= max_links_in_a_row; ++links) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) return {current, std::nullopt};
            throw Error::at(path, "cannot write: " + system_message());
        }
        if (!S_ISLNK(info.st_mode)) return {current, info};
        const std::string target = read_link(current, path);
        current = join_path(textual_parent(current), target);
    }
    throw Error::at(path, "cannot write: too many symbolic links in a row (a loop?)");
}

// Cuts a name to at most `limit` bytes without splitting a UTF-8 character, since some file
// systems refuse names that are not valid UTF-8.
std::string_view shortened_name(std::string_view name, std::size_t limit) {
    if (name.size() <= limit) return name;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

constexpr std::string_view temporary_marker = ".sdkwire-";
constexpr std::string_view unique_part = "XXXXXX";  // what mkstemp makes unique

std::string temporary_name_stem(std::string_view file_name) {
    std::string stem = ".";
    stem += shortened_name(file_name, max_name_part_of_temporary);
    stem += temporary_marker;
    return stem;
}

// A temporary file that is unlinked when it goes, unless it has been renamed into place.
class TemporaryFile {
public:
    TemporaryFile(const std::string& target, const std::string& named_path) {
        std::string name = temporary_name_stem(last_component(target));
        name += unique_part;
        std::string pattern = join_path(textual_parent(target), name);
        descriptor_ = UniqueFd(::mkstemp(pattern.data()));
        if (!descriptor_) throw Error::at(named_path, "cannot create a temporary file beside it: " + system_message());
        path_ = std::move(pattern);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    int descriptor() const { return descriptor_.get(); }
    bool close() { return descriptor_.close(); }
    bool rename_to(const std::string& target) {
        if (::rename(path_.c_str(), target.c_str()) != 0) return false;
        path_.clear();
        return true;
    }

private:
    UniqueFd descriptor_;
    std::string path_;
};

// Flushes what was written through the descriptor to the disk. On Apple systems fsync only hands
// it to the drive, which may hold it in its cache past a power loss; F_FULLFSYNC has the drive
// write its cache out as well. File systems that cannot do that (some network and external
// ones) refuse the call, and get fsync instead. Where the macro is not defined, fsync is all
// there is.
bool flush_to_disk(int descriptor) {
#ifdef F_FULLFSYNC
    if (::fcntl(descriptor, F_FULLFSYNC) == 0) return true;
#endif
    return ::fsync(descriptor) == 0;
}

// Makes the rename itself survive a crash. Some file systems cannot flush a folder and say so
// with EINVAL; the file's own content is already on the disk then.
void flush_folder(const std::string& folder, const std::string& named_path) {
    UniqueFd descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!descriptor) throw Error::at(named_path, "replaced, but its folder cannot be flushed: " + system_message());
    if (!flush_to_disk(descriptor.get()) && errno != EINVAL) {
        throw Error::at(named_path, "replaced, but its folder cannot be flushed: " + system_message());
    }
}

// Writes the pieces one after another. Small ones are gathered first, so that a text of many
// edits costs few calls.
bool write_pieces(int descriptor, std::span<const std::string_view> pieces) {
    constexpr std::size_t gathered_limit = 64 * 1024;
    std::string gathered;
    for (const std::string_view piece : pieces) {
        if (!gathered.empty() && gathered.size() + piece.size() > gathered_limit) {
            if (!write_all(descriptor, gathered)) return false;
            gathered.clear();
        }
        if (piece.size() >= gathered_limit) {
            if (!write_all(descriptor, piece)) return false;
        } else {
            gathered += piece;
        }
    }
    return gathered.empty() || write_all(descriptor, gathered);
}

// `before_rename` is given the temporary file, flushed, with the size written; what it throws
// leaves the old file as it was.
void replace(const std::string& path, std::span<const std::string_view> pieces,
             const std::function<void(int descriptor, std::size_t size)>& before_rename) {
    const ResolvedTarget target = resolve_links(path);
    if (target.existing && S_ISDIR(target.existing->st_mode)) throw Error::at(path, "cannot write: is a folder");
    if (target.existing && !S_ISREG(target.existing->st_mode))
        throw Error::at(path, "cannot write: not a regular file");
    // The rename below would replace a file whatever its own permission bits say: a file this
    // user may not open for writing is refused here instead.
    if (target.existing && !may_open_for_writing(target.path)) throw Error::at(path, read_only_problem());

    TemporaryFile temporary(target.path, path);
    const auto fail = [&](const char* what) { return Error::at(path, std::string(what) + ": " + system_message()); };

    if (!write_pieces(temporary.descriptor(), pieces)) throw fail("cannot write");
    const mode_t mode =
        target.existing ? permission_bits(*target.existing) : static_cast<mode_t>(0644 & ~current_umask());
    if (target.existing && (target.existing->st_uid != ::geteuid() || target.existing->st_gid != ::getegid())) {
        // Only a privileged process may give the file back to its owner; for any other the new
        // file stays its own, as after an editor's save, so a refusal is no failure.
        [[maybe_unused]] const int refused =
            ::fchown(temporary.descriptor(), target.existing->st_uid, target.existing->st_gid);
    }
    if (::fchmod(temporary.descriptor(), mode) != 0) throw fail("cannot set the permissions of the new content");
    // The flush waits on the disk while the check reads the system's cache of the same bytes, so
    // the two run side by side; the rename waits for both. Where no thread can be started, the
    // flush is done when its outcome is asked for. (What goes wrong first on either side leaves
    // the old file as it was; a thread's error number is its own, so the flush brings it along.)
    std::future<int> flush_error = std::async(std::launch::async | std::launch::deferred, [&temporary] {
        return flush_to_disk(temporary.descriptor()) ? 0 : errno;
    });
    if (before_rename) {
        std::size_t size = 0;
        for (const std::string_view piece : pieces) size += piece.size();
        before_rename(temporary.descriptor(), size);
    }
    if (const int error = flush_error.get(); error != 0)
        throw Error::at(path, "cannot flush the new content to the disk: " + system_message(error));
    if (!temporary.close()) throw fail("cannot write");
    if (!temporary.rename_to(target.path)) throw fail("cannot put the new content in place");

    const std::string folder = textual_parent(target.path);
    flush_folder(folder.empty() ? "." : folder, path);
}

}  // namespace

void replace_file_atomically(const std::string& path, std::string_view content) {
    const std::string_view pieces[] = {content};
    replace(path, pieces, nullptr);
}

FileText replace_file_atomically_checked(const std::string& path, std::span<const std::string_view> pieces,
                                         const std::function<void(std::string_view)>& check,
                                         const std::function<std::string()>& take_room) {
    FileText written;
    replace(path, pieces, [&](int descriptor, std::size_t /*size*/) {
        // What the file holds, read through its own descriptor: the check sees the bytes that the
        // rename puts in place, and the text kept after the save costs no copy of its own, nor
        // fresh memory where the room given holds it.
        written = text_of_open_file(descriptor, path, take_room ? take_room() : std::string());
        check(written.view());
    });
    return written;
}

bool is_temporary_of(std::string_view entry_name, std::string_view file_name) {
    const std::string stem = temporary_name_stem(file_name);
    return entry_name.size() == stem.size() + unique_part.size() && entry_name.starts_with(stem);
}

}  // namespace sdkwire
