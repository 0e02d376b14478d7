#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/fs/file_status.h"

namespace sdkwire {

// The content of a file, as it was when read or written, held in memory (a file that another
// program cuts short cannot take it away), and, where the disk knows it, the file's stamp at that
// moment. Never written to while it is shared. Copies share the bytes, so that a text kept in two
// places (a model and the record of a run) costs one buffer; the view stays valid, wherever the
// text is moved, while any copy lives. A moved-from text is empty.
class FileText {
public:
    FileText() = default;
    explicit FileText(std::string content, std::optional<FileStamp> stamp = std::nullopt);

    FileText(const FileText&) = default;
    FileText& operator=(const FileText&) = default;
    FileText(FileText&& other) noexcept
        : owner_(std::move(other.owner_)),
          view_(std::exchange(other.view_, std::string_view())),
          stamp_(std::exchange(other.stamp_, std::nullopt)) {}
    FileText& operator=(FileText&& other) noexcept {
        owner_ = std::move(other.owner_);
        view_ = std::exchange(other.view_, std::string_view());
        stamp_ = std::exchange(other.stamp_, std::nullopt);
        return *this;
    }
    ~FileText() = default;

    std::string_view view() const { return view_; }
    // What the file was when this text was read from it or written to it; nothing where the disk
    // does not tell (a disk in memory, a text made otherwise).
    const std::optional<FileStamp>& stamp() const { return stamp_; }

    // The buffer the text lies in, for another text to be read into: its pages are the process's
    // already, so the next text costs no fresh memory. The text is empty afterwards and keeps its
    // stamp. Where a copy still shares the buffer, or there is none, an empty string.
    std::string take_buffer();

private:
    std::shared_ptr<std::string> owner_;  // the string the view lies in
    std::string_view view_;
    std::optional<FileStamp> stamp_;
};

// The whole content of a file open for reading, from its start to its end, whatever its size is by
// then (`size` is the size it had); read errors throw Error naming `path`. It is read into `room`,
// whose content it writes over.
std::string content_of_open_file(int descriptor, std::size_t size, const std::string& path, std::string room = {});

// The text of a file open for reading, with its stamp, read into `room` where it fits, else into
// one buffer sized once, with room to spare that costs nothing until it is written: the text a
// save writes from it and reads back then fits in the same buffer. A file that another program
// changes while it is read (its stamp differs before and after) is read again, twice at most, and
// then refused with an Error naming `path`: a text of two versions is never given.
FileText text_of_open_file(int descriptor, const std::string& path, std::string room = {});

}  // namespace sdkwire
