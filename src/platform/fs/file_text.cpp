#include "platform/fs/file_text.h"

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

FileText::FileText(std::string content) {
    auto held = std::make_shared<const std::string>(std::move(content));
    view_ = *held;
    owner_ = std::move(held);
}

FileText::FileText(FileMapping mapping) {
    auto held = std::make_shared<const FileMapping>(std::move(mapping));
    view_ = held->view();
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

FileText text_of_open_file(int descriptor, std::size_t size, const std::string& path) {
    if (auto mapping = FileMapping::of(descriptor, size)) return FileText(std::move(*mapping));
    return FileText(content_of_open_file(descriptor, size, path));
}

}  // namespace sdkwire
