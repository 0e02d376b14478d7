#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/fs/file_mapping.h"

namespace sdkwire {

// The content of a file, kept as long as the object lives: mapped from the file where the disk
// could, else held in memory. Never written to; the view stays valid until the object goes or is
// assigned (a moved-from text is empty).
class FileText {
public:
    FileText() = default;
    explicit FileText(std::string content) : content_(std::move(content)) {}
    explicit FileText(FileMapping mapping) : content_(std::move(mapping)) {}

    FileText(FileText&& other) noexcept : content_(std::exchange(other.content_, std::string())) {}
    FileText& operator=(FileText&& other) noexcept {
        if (this != &other) content_ = std::exchange(other.content_, std::string());
        return *this;
    }
    FileText(const FileText&) = delete;
    FileText& operator=(const FileText&) = delete;
    ~FileText() = default;

    std::string_view view() const {
        if (const auto* held = std::get_if<std::string>(&content_)) return *held;
        return std::get<FileMapping>(content_).view();
    }

private:
    std::variant<std::string, FileMapping> content_;
};

// The text of a file open for reading whose size is known: mapped, else read from its start to
// its end (read errors throw Error naming `path`).
FileText text_of_open_file(int descriptor, std::size_t size, const std::string& path);

}  // namespace sdkwire
