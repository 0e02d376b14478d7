#include "platform/fs/recording_disk.h"

#include <algorithm>
#include <cerrno>

#include "platform/diagnostics/error.h"
#include "platform/fs/parent_folder.h"
#include "platform/fs/paths.h"
#include "platform/fs/system_message.h"

namespace sdkwire {
namespace {

// The path below `top`, when `path` is `top` (then empty) or lies beneath it, by their text.
std::optional<std::string> path_below(const std::string& path, const std::string& top) {
    if (path == top) return std::string();
    if (top.empty() || !path.starts_with(top)) return std::nullopt;
    if (top.back() == '/') return path.substr(top.size());
    if (path.size() > top.size() && path[top.size()] == '/') return path.substr(top.size() + 1);
    return std::nullopt;
}

}  // namespace

RecordingDisk::RecordingDisk(Mode mode, Disk& underlying) : mode_(mode), underlying_(underlying) {}

const RecordingDisk::FileRecord* RecordingDisk::file(const std::string& path) const {
    const auto found = file_index_.find(path);
    return found == file_index_.end() ? nullptr : &files_[found->second];
}

RecordingDisk::Place RecordingDisk::place_of(const std::string& path) const {
    Place place;
    for (const auto& [top, copy] : held_copies_) {
        if (auto rest = path_below(path, top)) {
            place.copy = &copy;
            place.below = std::move(*rest);
            return place;
        }
    }
    place.removed = std::any_of(held_removals_.begin(), held_removals_.end(),
                                [&](const std::string& top) { return path_below(path, top).has_value(); });
    return place;
}

std::string RecordingDisk::read_file(const std::string& path) {
    if (mode_ == Mode::hold_back) {
        if (const FileRecord* record = file(path)) return std::string(record->after.view());
        const Place place = place_of(path);
        if (place.copy) {
            if (kind_of(path) != PathKind::other) throw Error::at(path, "cannot read: " + system_message(ENOENT));
            return underlying_.read_file(join_path(place.copy->from, place.below));
        }
        if (place.removed) throw Error::at(path, "cannot read: " + system_message(ENOENT));
    }
    std::string content = underlying_.read_file(path);
    if (mode_ == Mode::write_through && !file_index_.contains(path)) first_reads_.try_emplace(path, content);
    return content;
}

std::string RecordingDisk::read_part(const std::string& path, std::uint64_t offset, std::size_t count) {
    if (mode_ == Mode::hold_back) {
        // A file of a copy held back is read from its source; the run writes no binaries.
        const Place place = place_of(path);
        if (place.copy && kind_of(path) == PathKind::other) {
            return underlying_.read_part(join_path(place.copy->from, place.below), offset, count);
        }
        if (file(path) || place.copy || place.removed) return Disk::read_part(path, offset, count);
    }
    return underlying_.read_part(path, offset, count);
}

std::optional<std::string> RecordingDisk::content_before_run(const FileRecord& record) const {
    if (mode_ == Mode::write_through) return record.before;
    try {
        return underlying_.read_file(record.path);
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<std::string> RecordingDisk::content_before(const std::string& path) {
    if (const auto found = first_reads_.find(path); found != first_reads_.end()) {
        std::string content = std::move(found->second);
        first_reads_.erase(found);
        return content;
    }
    try {
        return underlying_.read_file(path);
    } catch (const Error&) {
        return std::nullopt;
    }
}

FileText RecordingDisk::read_text(const std::string& path) {
    if (mode_ == Mode::hold_back) {
        if (const FileRecord* record = file(path)) return record->after;
        return FileText(read_file(path));
    }
    FileText text = underlying_.read_text(path);
    if (!file_index_.contains(path)) first_reads_.try_emplace(path, text.view());
    return text;
}

void RecordingDisk::replace_file(const std::string& path, std::string_view content) {
    const auto found = file_index_.find(path);
    // Held back, the old content goes before the new one is made, so that the two are never
    // held at once; written through, it stays until the disk beneath has taken the new one.
    if (found != file_index_.end() && mode_ == Mode::hold_back) files_[found->second].after = FileText();
    record(path, FileText(std::string(content)));
}

FileText RecordingDisk::replace_file_checked(const std::string& path, std::span<const std::string_view> pieces,
                                             const std::function<void(std::string_view)>& check,
                                             const std::function<std::string()>& /*take_room*/) {
    FileText content(joined(pieces));
    check(content.view());
    record(path, content);
    return content;
}

void RecordingDisk::record(const std::string& path, const FileText& content) {
    const auto found = file_index_.find(path);
    std::optional<std::string> before;
    if (mode_ == Mode::write_through) {
        if (found == file_index_.end()) before = content_before(path);
        underlying_.replace_file(path, content.view());
    }
    if (found != file_index_.end()) {
        FileRecord& record = files_[found->second];
        record.after = content;
        ++record.replacements;
        return;
    }
    file_index_.emplace(path, files_.size());
    files_.push_back({path, std::move(before), content});
}

PathKind RecordingDisk::kind_of(const std::string& path) {
    if (mode_ == Mode::write_through) return underlying_.kind_of(path);
    if (file_index_.contains(path)) return PathKind::other;
    const Place place = place_of(path);
    if (place.copy) {
        if (place.below.empty()) return PathKind::folder;
        const std::string parent = textual_parent(place.below);
        const auto folder = place.copy->survey.folders.find(parent);
        if (folder == place.copy->survey.folders.end()) return PathKind::nothing;
        const std::string_view name = last_component(place.below);
        for (const FolderEntry& entry : folder->second)
            if (entry.name == name) return entry.kind;
        return PathKind::nothing;
    }
    if (place.removed) return PathKind::nothing;
    return underlying_.kind_of(path);
}

std::optional<std::vector<FolderEntry>> RecordingDisk::list_folder(const std::string& path) {
    if (mode_ == Mode::write_through) return underlying_.list_folder(path);
    const Place place = place_of(path);
    if (place.copy) {
        const auto folder = place.copy->survey.folders.find(place.below);
        if (folder == place.copy->survey.folders.end()) return std::nullopt;
        return folder->second;
    }
    if (place.removed) return std::nullopt;
    return underlying_.list_folder(path);
}

void RecordingDisk::remove_tree(const std::string& path) {
    if (mode_ == Mode::write_through) return underlying_.remove_tree(path);
    const std::string top(without_trailing_slashes(path));
    if (std::erase(swapped_out_, top) > 0) return;
    const TreeSize size = measure_tree(path);
    std::erase_if(held_copies_, [&](const auto& copy) { return path_below(copy.first, top).has_value(); });
    held_removals_.push_back(top);
    trees_.push_back({TreeRecord::Kind::removed, path, "", size.entries, size.bytes});
}

void RecordingDisk::copy_tree(const std::string& from, const std::string& to, const std::atomic<bool>* stop) {
    if (mode_ == Mode::write_through) return underlying_.copy_tree(from, to, stop);
    CopySurvey survey = survey_copy(from, to);
    trees_.push_back({TreeRecord::Kind::copied, to, from, survey.entries, survey.bytes});
    held_copies_.insert_or_assign(std::string(without_trailing_slashes(to)), HeldCopy{from, std::move(survey)});
}

std::optional<std::string> RecordingDisk::put_folder_in_place(const std::string& staged, const std::string& path,
                                                              const std::string& aside) {
    if (mode_ == Mode::write_through) return underlying_.put_folder_in_place(staged, path, aside);
    const std::string staged_top(without_trailing_slashes(staged));
    const std::string top(without_trailing_slashes(path));
    // The copy made at `staged`, recorded at the copy's path from now on.
    std::size_t copy_index = 0;
    while (copy_index < trees_.size() && !(trees_[copy_index].kind == TreeRecord::Kind::copied &&
                                           without_trailing_slashes(trees_[copy_index].path) == staged_top)) {
        ++copy_index;
    }
    std::optional<std::string> old_folder;
    if (kind_of(path) == PathKind::folder) {
        const TreeSize size = measure_tree(path);
        const auto at = trees_.begin() + static_cast<std::ptrdiff_t>(copy_index);
        trees_.insert(at, {TreeRecord::Kind::removed, path, "", size.entries, size.bytes});
        ++copy_index;
        held_removals_.push_back(top);
        swapped_out_.push_back(staged_top);
        old_folder = staged;
    }
    if (copy_index < trees_.size()) trees_[copy_index].path = path;
    if (auto held = held_copies_.extract(staged_top)) {
        held.key() = top;
        held_copies_.insert(std::move(held));
    }
    return old_folder;
}

}  // namespace sdkwire
