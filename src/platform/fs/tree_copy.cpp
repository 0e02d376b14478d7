#include "platform/fs/tree_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <future>
#include <string>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/fs/file_clone.h"
#include "platform/fs/file_copy.h"
#include "platform/fs/file_status.h"
#include "platform/fs/folder_reader.h"
#include "platform/fs/kept_links.h"
#include "platform/fs/parent_folder.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_message.h"
#include "platform/fs/unique_fd.h"

namespace sdkwire {
namespace {

// Creates the folder and the missing ones above it, like "mkdir -p".
void make_folders(const std::string& path, const std::string& named_path) {
    if (path.empty() || ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) return;
    if (errno != ENOENT) throw Error::at(named_path, "cannot create folder " + path + ": " + system_message());
    const std::string parent = textual_parent(path);
    if (parent == path) throw Error::at(named_path, "cannot create folder " + path + ": " + system_message());
    make_folders(parent, named_path);
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        throw Error::at(named_path, "cannot create folder " + path + ": " + system_message());
    }
}

// A folder of the copy, opened so that a symbolic link standing in its place is refused rather
// than written through. Created when missing; an existing real folder is used as it is for the
// top of the copy, and refused inside it, which the copy fills afresh: the source entry copied
// there (`source_path`) is then named, as the survey names it.
UniqueFd make_and_open_destination(int parent, const std::string& name, const std::string& path, bool top,
                                   const std::string& source_path) {
    if (::mkdirat(parent, name.c_str(), 0700) != 0) {
        if (errno != EEXIST) throw Error::at(path, "cannot create folder: " + system_message());
        if (!top) throw Error::at(source_path, name_taken_problem());
    }
    UniqueFd folder(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder) return folder;
    const int error = errno;
    if (refused_as_symbolic_link(parent, name.c_str(), error)) {
        throw Error::at(path, "cannot copy into it: is a symbolic link, not a folder");
    }
    if (error == ENOTDIR) throw Error::at(path, "cannot copy into it: not a folder");
    throw Error::at(path, "cannot open folder: " + system_message(error));
}

// Far deeper than any SDK goes; a tree that does is taken for a loop the identity checks cannot
// see (such as one a file system makes up as it is read), and stopped before the stack runs out.
constexpr std::size_t max_depth = 1000;

struct OpenedFolder {
    UniqueFd descriptor;
    struct stat info {};
};

// An entry of a folder, kept past the listing.
struct KeptEntry {
    std::string name;
    ListedType type = ListedType::unknown;
};

class TreeCopy {
public:
    // `clones_refused` is shared by the copies of one tree: once its file system makes no clone, no
    // copy asks again.
    TreeCopy(FileIdentity destination_top, mode_t umask_bits, std::atomic<bool>& clones_refused,
             const std::atomic<bool>* stop)
        : destination_top_(destination_top), umask_(umask_bits), clones_refused_(clones_refused), stop_(stop) {}

    // The top folder of the copy, its entries in two halves side by side: copying many small
    // files is bound by system calls, which two threads make at once (measured in
    // docs/performance.md). The first half's fault is the one a single walk meets first, so it
    // is the one reported; the second half stops at its next entry once the first has failed.
    void copy_top_folder(OpenedFolder source, UniqueFd destination, const std::string& source_path,
                         const std::string& destination_path) {
        folders_on_the_way_.push_back(identity_of(source.info));
        FolderReader reader(std::move(source.descriptor));
        if (!reader.is_open())
            throw Error::at(source_path, "cannot list the folder: " + system_message(reader.error()));
        std::vector<KeptEntry> entries;
        while (const auto entry = reader.next()) entries.push_back({std::string(entry->name), entry->type});
        if (reader.error() != 0)
            throw Error::at(source_path, "cannot list the folder: " + system_message(reader.error()));

        const std::size_t half = (entries.size() + 1) / 2;
        const int source_folder = reader.descriptor();
        std::atomic<bool> first_half_failed = false;
        // Each half has its own record of the folders on its way, taken before either goes on.
        TreeCopy other(destination_top_, umask_, clones_refused_, stop_);
        other.folders_on_the_way_ = folders_on_the_way_;
        std::future<void> second_half = std::async(std::launch::async | std::launch::deferred, [&] {
            for (std::size_t index = half; index < entries.size() && !first_half_failed; ++index)
                other.copy_entry(source_folder, entries[index], destination.get(), source_path, destination_path, {});
        });
        std::exception_ptr fault;
        try {
            for (std::size_t index = 0; index < half; ++index)
                copy_entry(source_folder, entries[index], destination.get(), source_path, destination_path, {});
        } catch (...) {
            first_half_failed = true;
            fault = std::current_exception();
        }
        // Both halves use the folders' descriptors: the second is waited for whatever happened.
        try {
            second_half.get();
        } catch (...) {
            if (!fault) fault = std::current_exception();
        }
        if (fault) std::rethrow_exception(fault);
        keep_attributes(destination.get(), source.info, destination_path);
        folders_on_the_way_.pop_back();
    }

    void copy_folder(OpenedFolder source, UniqueFd destination, const std::string& source_path,
                     const std::string& destination_path, const XcframeworkPlace& place) {
        if (folders_on_the_way_.size() >= max_depth) {
            throw Error::at(source_path, "cannot copy: folders nested deeper than " + std::to_string(max_depth));
        }
        folders_on_the_way_.push_back(identity_of(source.info));
        FolderReader reader(std::move(source.descriptor));
        if (!reader.is_open())
            throw Error::at(source_path, "cannot list the folder: " + system_message(reader.error()));
        while (const auto entry = reader.next()) {
            copy_entry(reader.descriptor(), *entry, destination.get(), source_path, destination_path, place);
        }
        if (reader.error() != 0)
            throw Error::at(source_path, "cannot list the folder: " + system_message(reader.error()));
        // Filling a folder changes its times, and a folder without write permission could not
        // be filled, so both are set last.
        keep_attributes(destination.get(), source.info, destination_path);
        folders_on_the_way_.pop_back();
    }

private:
    void copy_entry(int source_folder, const KeptEntry& entry, int destination_folder, const std::string& source_path,
                    const std::string& destination_path, const XcframeworkPlace& place) {
        copy_entry(source_folder, ListedEntry{entry.name, entry.type}, destination_folder, source_path,
                   destination_path, place);
    }

    void copy_entry(int source_folder, const ListedEntry& entry, int destination_folder, const std::string& source_path,
                    const std::string& destination_path, const XcframeworkPlace& place) {
        const std::string name(entry.name);
        const std::string source_entry = source_path + "/" + name;
        if (stop_ && *stop_) throw Error::at(source_entry, copy_stopped_problem());
        if (const auto target = kept_link_target(source_folder, name, entry.type, place)) {
            copy_link(*target, destination_folder, name, source_entry, destination_path + "/" + name);
        } else if (copied_kind(source_folder, name, entry.type, source_entry) == CopiedKind::folder) {
            copy_subfolder(source_folder, name, destination_folder, source_entry, destination_path + "/" + name,
                           place.entered(name));
        } else {
            copy_file(source_folder, name, destination_folder, source_entry, destination_path);
        }
    }

    static void copy_link(const std::string& target, int destination_folder, const std::string& name,
                          const std::string& source_path, const std::string& destination_path) {
        if (::symlinkat(target.c_str(), destination_folder, name.c_str()) == 0) return;
        if (errno == EEXIST) throw Error::at(source_path, name_taken_problem());
        throw Error::at(destination_path, "cannot create the symbolic link: " + system_message());
    }

    void copy_subfolder(int source_folder, const std::string& name, int destination_folder,
                        const std::string& source_path, const std::string& destination_path,
                        const XcframeworkPlace& place) {
        OpenedFolder source{UniqueFd(::openat(source_folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))};
        if (!source.descriptor || ::fstat(source.descriptor.get(), &source.info) != 0) {
            throw Error::at(source_path, "cannot copy: " + system_message());
        }
        const FileIdentity identity = identity_of(source.info);
        if (std::find(folders_on_the_way_.begin(), folders_on_the_way_.end(), identity) != folders_on_the_way_.end()) {
            throw Error::at(source_path, "cannot copy: leads back into a folder that holds it (a symbolic link cycle)");
        }
        if (identity == destination_top_) {
            throw Error::at(source_path,
                            "cannot copy: this is the copy being made (the destination lies inside the folder copied)");
        }
        UniqueFd destination =
            make_and_open_destination(destination_folder, name, destination_path, false, source_path);
        copy_folder(std::move(source), std::move(destination), source_path, destination_path, place);
    }

    void copy_file(int source_folder, const std::string& name, int destination_folder, const std::string& source_path,
                   const std::string& destination_folder_path) {
        // Not blocking: should a fifo have taken the file's place since the listing, the open
        // must not wait for a writer that never comes.
        UniqueFd source(::openat(source_folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat info {};
        if (!source || ::fstat(source.get(), &info) != 0)
            throw Error::at(source_path, "cannot read: " + system_message());
        if (!S_ISREG(info.st_mode)) throw Error::at(source_path, "cannot copy a special file (socket, fifo or device)");

        const auto destination_path = [&] { return destination_folder_path + "/" + name; };
        if (cloned(source.get(), info, destination_folder, name, destination_path())) return;
        const mode_t mode = permission_bits(info);
        const auto created_mode = static_cast<mode_t>(mode & 0777);
        UniqueFd destination(::openat(destination_folder, name.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, created_mode));
        if (!destination && errno == EEXIST) throw Error::at(source_path, name_taken_problem());
        if (!destination) throw Error::at(destination_path(), "cannot create: " + system_message());
        if (!copy_file_content(source.get(), destination.get(), static_cast<std::uint64_t>(info.st_size), state_)) {
            throw Error::at(source_path, "cannot copy to " + destination_path() + ": " + system_message());
        }
        // The umask may have taken bits away at creation; set-id and sticky bits need a chmod anyway.
        if ((created_mode & ~umask_) != mode && ::fchmod(destination.get(), mode) != 0) {
            throw Error::at(destination_path(), "cannot set permissions: " + system_message());
        }
        const auto times = access_and_modification_times(info);
        if (::futimens(destination.get(), times.data()) != 0) {
            throw Error::at(destination_path(), "cannot set times: " + system_message());
        }
        if (!destination.close()) throw Error::at(destination_path(), "cannot write: " + system_message());
    }

    // A clone of the file where the file system makes one, settled as a copy would be: its mode
    // and times set as the copy sets them, its extended attributes taken off. False where no clone
    // was made, and the copy then copies (a name already taken, say, it then names).
    bool cloned(int source, const struct stat& info, int destination_folder, const std::string& name,
                const std::string& destination_path) {
        if (clones_refused_) return false;
        FileCloner& cloner = file_cloner();
        if (!cloner.clone(source, destination_folder, name)) {
            // This file system, or this pair of them, makes no clone, and will make none of the next file.
            if (errno == ENOTSUP || errno == EXDEV || errno == ENOSYS) clones_refused_ = true;
            return false;
        }
        UniqueFd clone(::openat(destination_folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!clone) throw Error::at(destination_path, "cannot open the clone made: " + system_message());
        const mode_t mode = permission_bits(info);
        // Writable for its owner while its attributes go, whatever the source's mode; then that mode.
        if (::fchmod(clone.get(), static_cast<mode_t>(mode | S_IRUSR | S_IWUSR)) != 0 ||
            !remove_extended_attributes(cloner, clone.get())) {
            throw Error::at(destination_path, "cannot take the extended attributes off the clone: " + system_message());
        }
        keep_attributes(clone.get(), info, destination_path);
        return true;
    }

    static void keep_attributes(int destination, const struct stat& source_info, const std::string& destination_path) {
        if (::fchmod(destination, permission_bits(source_info)) != 0) {
            throw Error::at(destination_path, "cannot set permissions: " + system_message());
        }
        const auto times = access_and_modification_times(source_info);
        if (::futimens(destination, times.data()) != 0)
            throw Error::at(destination_path, "cannot set times: " + system_message());
    }

    FileIdentity destination_top_;
    mode_t umask_;
    std::vector<FileIdentity> folders_on_the_way_;
    FileCopyState state_;
    std::atomic<bool>& clones_refused_;
    const std::atomic<bool>* stop_;  // raised when the copy is to stop; none given, it never stops
};

}  // namespace

// On a file system that tells no letter case apart (APFS and HFS+ as macOS formats them) or no
// Unicode normalization, another entry of the source whose name differs only so was copied to the
// same place.
const std::string& name_taken_problem() {
    static const std::string problem =
        "cannot copy: the copy already holds an entry of this name (another entry whose name differs only in letter "
        "case or Unicode form, which this file system does not tell apart?)";
    return problem;
}

CopiedKind copied_kind(int folder, const std::string& name, ListedType type, const std::string& entry_path) {
    switch (type) {
        case ListedType::folder: return CopiedKind::folder;
        case ListedType::regular_file: return CopiedKind::file;
        case ListedType::special: throw Error::at(entry_path, "cannot copy a special file (socket, fifo or device)");
        case ListedType::symbolic_link:
        case ListedType::unknown: break;
    }
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, 0) != 0) {
        const int error = errno;
        struct stat link {};
        const bool is_link = ::fstatat(folder, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode);
        if (is_link && (error == ENOENT || error == ENOTDIR)) {
            throw Error::at(entry_path, "cannot copy: symbolic link leads nowhere");
        }
        throw Error::at(entry_path, "cannot copy: " + system_message(error));
    }
    if (S_ISDIR(info.st_mode)) return CopiedKind::folder;
    if (S_ISREG(info.st_mode)) return CopiedKind::file;
    throw Error::at(entry_path, "cannot copy a special file (socket, fifo or device)");
}

const std::string& copy_stopped_problem() {
    static const std::string problem = "cannot copy: the copy was stopped";
    return problem;
}

void copy_folder_tree(const std::string& from, const std::string& to, const std::atomic<bool>* stop) {
    OpenedFolder source{UniqueFd(::open(from.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))};
    if (!source.descriptor) {
        if (errno == ENOENT) throw Error::at(from, "cannot copy: no folder here");
        if (errno == ENOTDIR) throw Error::at(from, "cannot copy: not a folder");
        throw Error::at(from, "cannot copy: " + system_message());
    }
    if (::fstat(source.descriptor.get(), &source.info) != 0) throw Error::at(from, "cannot copy: " + system_message());

    const std::string source_path(without_trailing_slashes(from));
    const std::string destination_path(without_trailing_slashes(to));
    make_folders(textual_parent(destination_path), to);
    const EntryInParent top = open_parent_of(destination_path);
    if (!top.parent) throw Error::at(to, "cannot create: " + system_message());
    UniqueFd destination = make_and_open_destination(top.parent.get(), top.name, to, true, from);

    struct stat destination_info {};
    if (::fstat(destination.get(), &destination_info) != 0)
        throw Error::at(to, "cannot copy into it: " + system_message());
    if (identity_of(destination_info) == identity_of(source.info)) {
        throw Error::at(to, "cannot copy a folder onto itself (it is " + from + ")");
    }
    std::atomic<bool> clones_refused = false;
    TreeCopy copy(identity_of(destination_info), current_umask(), clones_refused, stop);
    copy.copy_top_folder(std::move(source), std::move(destination), source_path, destination_path);
}

}  // namespace sdkwire
