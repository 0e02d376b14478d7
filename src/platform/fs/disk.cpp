#include "platform/fs/disk.h"

#include <string>
#include <utility>

namespace sdkwire {

namespace {
Disk* installed_disk = nullptr;
}  // namespace

std::string joined(std::span<const std::string_view> pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces) size += piece.size();
    std::string content;
    content.reserve(size);
    for (const std::string_view piece : pieces) content += piece;
    return content;
}

FileText Disk::replace_file_checked(const std::string& path, std::span<const std::string_view> pieces,
                                    const std::function<void(std::string_view)>& check,
                                    const std::function<std::string()>& /*take_room*/) {
    std::string content = joined(pieces);
    check(content);
    replace_file(path, content);
    return FileText(std::move(content));
}

std::optional<FileIdentity> Disk::identity_of(const std::string&) { return std::nullopt; }

std::optional<FileStamp> Disk::stamp_of(const std::string&) { return std::nullopt; }

WriteAccess Disk::write_access(const std::string&) { return WriteAccess::allowed; }

Disk& disk() { return installed_disk ? *installed_disk : real_disk(); }

ScopedDisk::ScopedDisk(Disk& replacement) : previous_(installed_disk) { installed_disk = &replacement; }

ScopedDisk::~ScopedDisk() { installed_disk = previous_; }

}  // namespace sdkwire
