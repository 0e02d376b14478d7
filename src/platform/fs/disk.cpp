#include "platform/fs/disk.h"

#include <string>

namespace sdkwire {

namespace {
Disk* installed_disk = nullptr;
}  // namespace

std::optional<FileIdentity> Disk::identity_of(const std::string&) { return std::nullopt; }

void Disk::check_copyable(const std::string&, const std::string&) {}

WriteAccess Disk::write_access(const std::string&) { return WriteAccess::allowed; }

Disk& disk() { return installed_disk ? *installed_disk : real_disk(); }

ScopedDisk::ScopedDisk(Disk& replacement) : previous_(installed_disk) { installed_disk = &replacement; }

ScopedDisk::~ScopedDisk() { installed_disk = previous_; }

}  // namespace sdkwire
