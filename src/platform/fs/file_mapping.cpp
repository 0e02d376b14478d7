#include "platform/fs/file_mapping.h"

#include <sys/mman.h>

namespace sdkwire {

std::optional<FileMapping> FileMapping::of(int descriptor, std::size_t size) {
    if (size == 0) return std::nullopt;
    void* const data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (data == MAP_FAILED) return std::nullopt;
    return FileMapping(data, size);
}

void FileMapping::unmap() {
    if (data_ != nullptr) ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

}  // namespace sdkwire
