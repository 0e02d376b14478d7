#include "platform/fs/file_text.h"

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "platform/diagnostics/error.h"
#include "platform/fs/system_message.h"

namespace sdkwire {
namespace {

// Room read at once when the file turns out longer than it was when its size was taken.
constexpr std::size_t read_step = 64 * 1024;
// Room reserved beyond the size of a file read as a text, for the text a save writes from it and
// reads back into the same buffer, which has grown (a project that took in an SDK of thousands of
// files grows by a few megabytes): a quarter more, and 4 MiB. Room never written costs nothing.
constexpr std::size_t spare_part = 4;
constexpr std::size_t spare_bytes = 4 * 1024 * 1024;

}  // namespace

FileText::FileText(std::string content, std::optional<FileStamp> stamp) : stamp_(stamp) {
    auto held = std::make_shared<std::string>(std::move(content));
    view_ = *held;
    owner_ = std::move(held);
}

std::string FileText::take_buffer() {
    if (!owner_ || owner_.use_count() != 1) return {};
    std::string buffer = std::move(*owner_);
    owner_.reset();
    view_ = {};
    return buffer;
}

std::string content_of_open_file(int descriptor, std::size_t size, const std::string& path, std::string room) {
    std::string content = std::move(room);
    // Only what the file adds beyond the text the room held is cleared first; the extra byte
    // finds the end in one call.
    content.resize(size + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == content.size()) content.resize(content.size() + read_step);
        const ssize_t got =
            ::pread(descriptor, content.data() + filled, content.size() - filled, static_cast<off_t>(filled));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw Error::at(path, "cannot read: " + system_message());
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    content.resize(filled);
    return content;
}

FileText text_of_open_file(int descriptor, const std::string& path, std::string room) {
    constexpr int readings = 3;
    std::string content = std::move(room);
    for (int reading = 0; reading < readings; ++reading) {
        struct stat before {};
        struct stat after {};
        if (::fstat(descriptor, &before) != 0) throw Error::at(path, "cannot read: " + system_message());
        const auto size = static_cast<std::size_t>(before.st_size);
        const std::size_t wanted = size + size / spare_part + spare_bytes;
        if (content.capacity() < size + 1) {
            // A buffer too small goes whole: growing it would copy what it holds.
            content = std::string();
            content.reserve(wanted);
        }
        content = content_of_open_file(descriptor, size, path, std::move(content));
        if (::fstat(descriptor, &after) != 0) throw Error::at(path, "cannot read: " + system_message());
        const FileStamp stamp = stamp_of(after);
        if (stamp_of(before) == stamp && static_cast<std::int64_t>(content.size()) == stamp.size) {
            return FileText(std::move(content), stamp);
        }
    }
    throw Error::at(path, "changed by another program while sdkwire read it; run again when nothing else writes it");
}

}  // namespace sdkwire
