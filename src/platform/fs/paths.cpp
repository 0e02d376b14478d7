#include "platform/fs/paths.h"

#include <algorithm>

namespace sdkwire {

std::string textual_parent(std::string_view path) {
    const auto last_slash = path.rfind('/');
    if (last_slash == std::string_view::npos) return {};
    std::string_view piece = path.substr(0, last_slash + 1);
    if (piece.find_first_not_of('/') == std::string_view::npos) return std::string(piece);
    return std::string(without_trailing_slashes(piece));
}

std::string join_path(std::string_view first, std::string_view second) {
    if (is_absolute(second)) return std::string(second);
    std::string joined(first);
    if (!first.empty() && first.back() != '/') joined += '/';
    joined += second;
    return joined;
}

std::string_view without_trailing_slashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return path;
}

bool is_absolute(std::string_view path) { return path.starts_with('/'); }

bool steps_up(std::string_view path) {
    while (!path.empty()) {
        const std::size_t end = std::min(path.find('/'), path.size());
        if (path.substr(0, end) == "..") return true;
        path.remove_prefix(std::min(end + 1, path.size()));
    }
    return false;
}

std::string_view last_component(std::string_view path) {
    const auto last_slash = path.rfind('/');
    return last_slash == std::string_view::npos ? path : path.substr(last_slash + 1);
}

}  // namespace sdkwire
