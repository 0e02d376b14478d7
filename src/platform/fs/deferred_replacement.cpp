#include "platform/fs/deferred_replacement.h"

#include <utility>

namespace sdkwire {

DeferredReplacement::DeferredReplacement(std::string path)
    : path_(std::move(path)), underlying_(disk()), installed_(*this) {}

void DeferredReplacement::commit() {
    if (!held_back_) return;
    underlying_.replace_file(path_, *held_back_);
    held_back_.reset();
}

std::string DeferredReplacement::read_file(const std::string& path) {
    if (path == path_ && held_back_) return *held_back_;
    return underlying_.read_file(path);
}

void DeferredReplacement::replace_file(const std::string& path, std::string_view content) {
    if (path != path_) return underlying_.replace_file(path, content);
    held_back_ = std::string(content);
}

}  // namespace sdkwire
