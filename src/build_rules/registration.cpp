#include "build_rules/registration.h"

#include <algorithm>

#include "platform/fs/paths.h"
#include "build_rules/xcframework_slices.h"

namespace sdkwire {

std::string_view embed_reason_name(EmbedReason reason) {
    switch (reason) {
        case EmbedReason::edition_list: return "edition list";
        case EmbedReason::dynamic_binary: return "dynamic binary";
        case EmbedReason::none: break;
    }
    return {};
}

bool taken_out_of_build(const Registration& registration, std::span<const std::string_view> out_of_build) {
    if (out_of_build.empty()) return false;
    const std::string_view name = last_component(registration.path);
    const std::string held = registration.path.ends_with(".xcframework") ? held_framework_name(registration.path) : "";
    return std::any_of(out_of_build.begin(), out_of_build.end(),
                       [&](std::string_view excluded) { return excluded == name || (!held.empty() && excluded == held); });
}

std::string below_staging(const std::string& staging_path, const std::string& path) {
    if (path.size() > staging_path.size() && path.starts_with(staging_path) && path[staging_path.size()] == '/') {
        return path.substr(staging_path.size() + 1);
    }
    return path;
}

}  // namespace sdkwire
