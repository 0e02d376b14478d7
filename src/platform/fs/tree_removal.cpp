#include "platform/fs/tree_removal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/fs/file_status.h"
#include "platform/fs/folder_reader.h"
#include "platform/fs/parent_folder.h"
#include "platform/fs/system_message.h"
#include "platform/fs/unique_fd.h"

namespace sdkwire {
namespace {

struct Removal {
    std::string name;
    bool is_folder = false;
};

// A folder opened relative to its parent, so that a symbolic link swapped in for it is not
// followed.
UniqueFd open_folder_beneath(int parent, const std::string& name) {
    return UniqueFd(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

bool is_real_folder(int parent, const std::string& name, ListedType listed) {
    if (listed == ListedType::folder) return true;
    if (listed != ListedType::unknown) return false;
    struct stat info {};
    return ::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
}

// Copies keep the SDK's permission bits, so a folder of an earlier copy may be read-only; its
// owner may still open it up, and must, for its entries to go. Should that be refused, the
// removal of the first entry reports it.
void open_up_for_removal(int folder) {
    struct stat info {};
    if (::fstat(folder, &info) == 0 && (info.st_mode & S_IRWXU) != S_IRWXU) {
        [[maybe_unused]] const int refused = ::fchmod(folder, static_cast<mode_t>(permission_bits(info) | S_IRWXU));
    }
}

void empty_folder(UniqueFd folder, const std::string& path);

void remove_entry(int parent, const Removal& entry, const std::string& path) {
    if (entry.is_folder) {
        UniqueFd child = open_folder_beneath(parent, entry.name);
        if (child) {
            empty_folder(std::move(child), path);
            if (::unlinkat(parent, entry.name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT) return;
            throw Error::at(path, "cannot remove: " + system_message());
        }
        // Replaced by something that is not a folder since the listing: removed as a file below.
        if (errno != ENOTDIR && errno != ELOOP && errno != EMLINK && errno != ENOENT) {
            throw Error::at(path, "cannot remove: " + system_message());
        }
    }
    if (::unlinkat(parent, entry.name.c_str(), 0) == 0 || errno == ENOENT) return;
    throw Error::at(path, "cannot remove: " + system_message());
}

// The whole listing is read before anything goes: removing entries while a listing is under way
// makes some file systems skip entries.
void empty_folder(UniqueFd folder, const std::string& path) {
    open_up_for_removal(folder.get());
    FolderReader reader(std::move(folder));
    std::vector<Removal> entries;
    while (const auto entry = reader.next()) {
        std::string name(entry->name);
        const bool is_folder = is_real_folder(reader.descriptor(), name, entry->type);
        entries.push_back({std::move(name), is_folder});
    }
    if (reader.error() != 0)
        throw Error::at(path, "cannot list the folder to remove it: " + system_message(reader.error()));
    for (const Removal& entry : entries) remove_entry(reader.descriptor(), entry, path + "/" + entry.name);
}

}  // namespace

void remove_folder_tree(const std::string& path) {
    const EntryInParent folder = open_parent_of(path);
    if (folder.name.empty() || folder.name == "." || folder.name == "..") {
        throw Error::at(path, "refusing to remove: name a folder by its own name, not \"/\", \".\" or \"..\"");
    }
    if (!folder.parent) throw Error::at(path, "cannot remove: " + system_message());
    UniqueFd top = open_folder_beneath(folder.parent.get(), folder.name);
    if (!top) {
        const int error = errno;
        if (refused_as_symbolic_link(folder.parent.get(), folder.name.c_str(), error)) {
            throw Error::at(path, "cannot remove: is a symbolic link, not a folder");
        }
        if (error == ENOTDIR) throw Error::at(path, "cannot remove: not a folder");
        throw Error::at(path, "cannot remove: " + system_message(error));
    }
    empty_folder(std::move(top), path);
    if (::unlinkat(folder.parent.get(), folder.name.c_str(), AT_REMOVEDIR) != 0)
        throw Error::at(path, "cannot remove: " + system_message());
}

}  // namespace sdkwire
