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

}  // namespace

FileText::FileText(std::string content, std::optional<FileStamp> stamp) : stamp_(stamp) {
    auto held = std::make_shared<const std::string>(std::move(content));
    view_ = *held;
    owner_ = std::move(held);
}

std::string content_of_open_file(int descriptor, std::size_t size, const std::string& path) {
    std::string content(size + 1, '\0');  // the extra byte finds the end in one call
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

FileText text_of_open_file(int descriptor, const std::string& path) {
    constexpr int readings = 3;
    for (int reading = 0; reading < readings; ++reading) {
        struct stat before {};
        struct stat after {};
        if (::fstat(descriptor, &before) != 0) throw Error::at(path, "cannot read: " + system_message());
        std::string content = content_of_open_file(descriptor, static_cast<std::size_t>(before.st_size), path);
        if (::fstat(descriptor, &after) != 0) throw Error::at(path, "cannot read: " + system_message());
        const FileStamp stamp = stamp_of(after);
        if (stamp_of(before) == stamp && static_cast<std::int64_t>(content.size()) == stamp.size) {
            return FileText(std::move(content), stamp);
        }
    }
    throw Error::at(path, "changed by another program while sdkwire read it; run again when nothing else writes it");
}

}  // namespace sdkwire
