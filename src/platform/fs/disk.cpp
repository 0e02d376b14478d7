#include "platform/fs/disk.h"

#include <string>

namespace sdkwire {

namespace {
Disk* installed_disk = nullptr;
}

bool Disk::lies_within(const std::string& path, const std::string& folder) {
    std::string prefix = folder;
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    return path == prefix || path.starts_with(prefix + "/");
}

Disk& disk() { return installed_disk ? *installed_disk : real_disk(); }

ScopedDisk::ScopedDisk(Disk& replacement) : previous_(installed_disk) { installed_disk = &replacement; }

ScopedDisk::~ScopedDisk() { installed_disk = previous_; }

}  // namespace sdkwire
