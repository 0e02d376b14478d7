#include "platform/fs/paths.h"

namespace sdkwire {

std::string textual_parent(std::string_view path) {
    const auto last_slash = path.rfind('/');
    if (last_slash == std::string_view::npos) return {};
    std::string_view piece = path.substr(0, last_slash + 1);
    if (piece.find_first_not_of('/') == std::string_view::npos) return std::string(piece);
    while (!piece.empty() && piece.back() == '/') piece.remove_suffix(1);
    return std::string(piece);
}

std::string join_path(std::string_view first, std::string_view second) {
    if (!second.empty() && second.front() == '/') return std::string(second);
    std::string joined(first);
    if (!first.empty() && first.back() != '/') joined += '/';
    joined += second;
    return joined;
}

std::string_view last_component(std::string_view path) {
    const auto last_slash = path.rfind('/');
    return last_slash == std::string_view::npos ? path : path.substr(last_slash + 1);
}

}  // namespace sdkwire
