#include "platform/fs/tree_survey.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <unordered_set>

#include "platform/diagnostics/error.h"
#include "platform/fs/file_status.h"
#include "platform/fs/folder_reader.h"
#include "platform/fs/kept_links.h"
#include "platform/fs/parent_folder.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_message.h"
#include "platform/fs/tree_copy.h"
#include "platform/fs/unique_fd.h"

namespace sdkwire {
namespace {

// As in tree_copy.cpp, whose walk this one follows step by step, with the same messages.
constexpr std::size_t max_depth = 1000;

std::string below(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

char other_letter_case(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c;
}

std::string folded_letter_case(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = other_letter_case(c);
    return folded;
}

// Whether the file system of an open folder takes names that differ only in letter case for one:
// one of its entries is looked up under its name with every letter's case turned. A folder with
// no name that holds a letter tells nothing, and is taken to tell cases apart.
bool folds_letter_case(UniqueFd folder) {
    FolderReader reader(std::move(folder));
    if (!reader.is_open()) return false;
    while (const auto entry = reader.next()) {
        const std::string name(entry->name);
        std::string turned = name;
        for (char& c : turned) c = other_letter_case(c);
        if (turned == name) continue;
        struct stat original {};
        struct stat other {};
        if (::fstatat(reader.descriptor(), name.c_str(), &original, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (::fstatat(reader.descriptor(), turned.c_str(), &other, AT_SYMLINK_NOFOLLOW) != 0) return false;
        return identity_of(original) == identity_of(other);
    }
    return false;
}

class CopyWalk {
public:
    CopyWalk(std::optional<FileIdentity> destination_parent, std::string destination_name, bool folds_letter_case)
        : destination_parent_(destination_parent),
          destination_name_(std::move(destination_name)),
          folds_letter_case_(folds_letter_case) {}

    void walk_folder(UniqueFd descriptor, const struct stat& info, const std::string& source_path,
                     const std::string& relative, const XcframeworkPlace& place) {
        if (folders_on_the_way_.size() >= max_depth) {
            throw Error::at(source_path, "cannot copy: folders nested deeper than " + std::to_string(max_depth));
        }
        folders_on_the_way_.push_back(identity_of(info));
        // The copy makes its top folder in this folder before it walks: it meets it here.
        const bool holds_the_copy = destination_parent_ && identity_of(info) == *destination_parent_;
        FolderReader reader(std::move(descriptor));
        if (!reader.is_open())
            throw Error::at(source_path, "cannot list the folder: " + system_message(reader.error()));
        std::vector<FolderEntry>& listing = survey_.folders[relative];
        std::unordered_set<std::string> folded_names;
        while (const auto entry = reader.next()) {
            const std::string name(entry->name);
            if (holds_the_copy && name == destination_name_) throw copy_inside_itself(source_path + "/" + name);
            if (folds_letter_case_ && !folded_names.insert(folded_letter_case(name)).second) {
                throw Error::at(source_path + "/" + name, name_taken_problem());
            }
            survey_entry(reader.descriptor(), name, entry->type, source_path, relative, place, listing);
        }
        if (reader.error() != 0)
            throw Error::at(source_path, "cannot list the folder: " + system_message(reader.error()));
        if (holds_the_copy) throw copy_inside_itself(source_path + "/" + destination_name_);
        folders_on_the_way_.pop_back();
    }

    CopySurvey take() { return std::move(survey_); }

private:
    static Error copy_inside_itself(const std::string& path) {
        return Error::at(path,
                         "cannot copy: this is the copy being made (the destination lies inside the folder copied)");
    }

    void survey_entry(int folder, const std::string& name, ListedType type, const std::string& source_path,
                      const std::string& relative, const XcframeworkPlace& place, std::vector<FolderEntry>& listing) {
        const std::string source_entry = source_path + "/" + name;
        if (kept_link_target(folder, name, type, place)) {
            // The copy makes a link here and does not enter what it leads to.
            struct stat led_to {};
            const bool folder_led_to = ::fstatat(folder, name.c_str(), &led_to, 0) == 0 && S_ISDIR(led_to.st_mode);
            listing.push_back({name, folder_led_to ? PathKind::link_to_folder : PathKind::other});
            ++survey_.entries;
        } else if (copied_kind(folder, name, type, source_entry) == CopiedKind::folder) {
            survey_subfolder(folder, name, source_entry, relative, place.entered(name), listing);
        } else {
            survey_file(folder, name, source_entry, listing);
        }
    }

    void survey_subfolder(int folder, const std::string& name, const std::string& source_path,
                          const std::string& relative, const XcframeworkPlace& place,
                          std::vector<FolderEntry>& listing) {
        UniqueFd descriptor(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat info {};
        if (!descriptor || ::fstat(descriptor.get(), &info) != 0)
            throw Error::at(source_path, "cannot copy: " + system_message());
        if (std::find(folders_on_the_way_.begin(), folders_on_the_way_.end(), identity_of(info)) !=
            folders_on_the_way_.end()) {
            throw Error::at(source_path, "cannot copy: leads back into a folder that holds it (a symbolic link cycle)");
        }
        listing.push_back({name, PathKind::folder});
        ++survey_.entries;
        walk_folder(std::move(descriptor), info, source_path, below(relative, name), place);
    }

    void survey_file(int folder, const std::string& name, const std::string& source_path,
                     std::vector<FolderEntry>& listing) {
        UniqueFd source(::openat(folder, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat info {};
        if (!source || ::fstat(source.get(), &info) != 0)
            throw Error::at(source_path, "cannot read: " + system_message());
        if (!S_ISREG(info.st_mode)) throw Error::at(source_path, "cannot copy a special file (socket, fifo or device)");
        listing.push_back({name, PathKind::other});
        ++survey_.entries;
        survey_.bytes += static_cast<std::uint64_t>(info.st_size);
    }

    std::optional<FileIdentity> destination_parent_;
    std::string destination_name_;
    bool folds_letter_case_;
    std::vector<FileIdentity> folders_on_the_way_;
    CopySurvey survey_;
};

void measure_folder(UniqueFd folder, TreeSize& size) {
    FolderReader reader(std::move(folder));
    if (!reader.is_open()) return;
    while (const auto entry = reader.next()) {
        const std::string name(entry->name);
        struct stat info {};
        if (::fstatat(reader.descriptor(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        ++size.entries;
        if (S_ISREG(info.st_mode)) size.bytes += static_cast<std::uint64_t>(info.st_size);
        if (!S_ISDIR(info.st_mode)) continue;
        UniqueFd child(::openat(reader.descriptor(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (child) measure_folder(std::move(child), size);
    }
}

}  // namespace

CopySurvey survey_copy(const std::string& from, const std::string& to) {
    UniqueFd source(::open(from.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!source) {
        if (errno == ENOENT) throw Error::at(from, "cannot copy: no folder here");
        if (errno == ENOTDIR) throw Error::at(from, "cannot copy: not a folder");
        throw Error::at(from, "cannot copy: " + system_message());
    }
    struct stat info {};
    if (::fstat(source.get(), &info) != 0) throw Error::at(from, "cannot copy: " + system_message());

    const std::string destination(without_trailing_slashes(to));
    std::optional<FileIdentity> destination_parent;
    const std::string parent = textual_parent(destination);
    UniqueFd parent_folder(::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat parent_info {};
    if (parent_folder && ::fstat(parent_folder.get(), &parent_info) == 0) destination_parent = identity_of(parent_info);
    const bool folds = parent_folder && folds_letter_case(std::move(parent_folder));
    CopyWalk walk(destination_parent, std::string(last_component(destination)), folds);
    walk.walk_folder(std::move(source), info, std::string(without_trailing_slashes(from)), "", {});
    return walk.take();
}

TreeSize measure_tree(const std::string& path) {
    TreeSize size;
    UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder) measure_folder(std::move(folder), size);
    return size;
}

}  // namespace sdkwire
