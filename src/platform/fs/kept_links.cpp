#include "platform/fs/kept_links.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace sdkwire {

XcframeworkPlace XcframeworkPlace::entered(std::string_view folder_name) const {
    XcframeworkPlace place = *this;
    if (place.inside_) {
        ++place.depth_;
    } else if (folder_name.ends_with(".xcframework")) {
        place.inside_ = true;
    }
    return place;
}

bool XcframeworkPlace::keeps_inside(std::string_view target) const {
    if (!inside_ || target.empty() || target.starts_with('/')) return false;
    std::size_t depth = depth_;
    for (std::size_t start = 0; start <= target.size();) {
        const std::size_t end = std::min(target.find('/', start), target.size());
        const std::string_view part = target.substr(start, end - start);
        if (part == "..") {
            if (depth == 0) return false;
            --depth;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::string> kept_link_target(int folder, const std::string& name, ListedType type,
                                            const XcframeworkPlace& place) {
    if (!place.inside() || (type != ListedType::symbolic_link && type != ListedType::unknown)) return std::nullopt;
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name.c_str(), target.data(), target.size());
        if (length < 0) return std::nullopt;  // no link after all
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            break;
        }
        target.resize(target.size() * 2);
    }
    if (!place.keeps_inside(target)) return std::nullopt;
    struct stat led_to {};
    if (::fstatat(folder, name.c_str(), &led_to, 0) != 0) return std::nullopt;
    return target;
}

}  // namespace sdkwire
