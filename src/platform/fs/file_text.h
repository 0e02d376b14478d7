#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/fs/file_mapping.h"

namespace sdkwire {

// The content of a file, as it was when read or written: mapped from the file where the disk
// could, else held in memory. Never written to. Copies share the bytes, so that a text kept in
// two places (a model and the record of a run) costs one buffer; the view stays valid, wherever
// the text is moved, while any copy lives. A moved-from text is empty.
class FileText {
public:
    FileText() = default;
    explicit FileText(std::string content);
    explicit FileText(FileMapping mapping);

    FileText(const FileText&) = default;
    FileText& operator=(const FileText&) = default;
    FileText(FileText&& other) noexcept
        : owner_(std::move(other.owner_)), view_(std::exchange(other.view_, std::string_view())) {}
    FileText& operator=(FileText&& other) noexcept {
        owner_ = std::move(other.owner_);
        view_ = std::exchange(other.view_, std::string_view());
        return *this;
    }
    ~FileText() = default;

    std::string_view view() const { return view_; }

private:
    std::shared_ptr<const void> owner_;  // the string or the mapping the view lies in
    std::string_view view_;
};

// The whole content of a file open for reading, from its start to its end, whatever its size is by
// then (`size` is the size it had); read errors throw Error naming `path`.
std::string content_of_open_file(int descriptor, std::size_t size, const std::string& path);

// The text of a file open for reading whose size is known: mapped, else read as above.
FileText text_of_open_file(int descriptor, std::size_t size, const std::string& path);

}  // namespace sdkwire
