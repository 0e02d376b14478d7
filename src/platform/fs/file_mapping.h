#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace sdkwire {

// A file's bytes mapped read-only into memory, unmapped when the object goes. Reading a mapped
// file costs no copy and no page of the process's own: the system's cache of the file is read
// where it stands, a run of pages at a time. A program that shortens the file in place while it
// is mapped makes the system stop the reader; files are replaced here only by renaming, which
// leaves a mapping of the old file whole.
class FileMapping {
public:
    // The first `size` bytes of the open file; nothing where the system cannot map it (an empty
    // file, a file system that does not map, no address space left), for the caller to read it.
    static std::optional<FileMapping> of(int descriptor, std::size_t size);

    FileMapping(FileMapping&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    FileMapping& operator=(FileMapping&& other) noexcept {
        if (this != &other) {
            unmap();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;
    ~FileMapping() { unmap(); }

    std::string_view view() const { return {static_cast<const char*>(data_), size_}; }

private:
    FileMapping(void* data, std::size_t size) : data_(data), size_(size) {}
    void unmap();

    void* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace sdkwire
