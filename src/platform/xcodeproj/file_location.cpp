#include "platform/xcodeproj/file_location.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/diagnostics/error.h"
#include "platform/fs/paths.h"

namespace sdkwire {

namespace {

// A path as its components, with "." and empty components dropped and each ".." taken back
// against the component before it where there is one. A relative path keeps its leading "..";
// an absolute one cannot climb above "/".
struct Components {
    bool absolute = false;
    std::vector<std::string> parts;
};

Components components_of(std::string_view path) {
    Components result;
    result.absolute = is_absolute(path);
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part != "..") {
            result.parts.emplace_back(part);
        } else if (!result.parts.empty() && result.parts.back() != "..") {
            result.parts.pop_back();
        } else if (!result.absolute) {
            result.parts.emplace_back(part);
        }
    }
    return result;
}

std::size_t leading_parent_steps(const Components& path) {
    return static_cast<std::size_t>(
        std::find_if(path.parts.begin(), path.parts.end(), [](const std::string& part) { return part != ".."; }) -
        path.parts.begin());
}

std::size_t shared_prefix(const Components& left, const Components& right) {
    return static_cast<std::size_t>(
        std::mismatch(left.parts.begin(), left.parts.end(), right.parts.begin(), right.parts.end()).first -
        left.parts.begin());
}

Error unplaceable(std::string_view file, std::string_view source_root) {
    return Error::at(std::string(file), "cannot be placed relative to the project's source root \"" +
                                            std::string(source_root) + "\": the working folder is unknown");
}

}  // namespace

std::string project_source_root(std::string_view pbxproj_path, std::string_view project_dir_path) {
    const std::string project_folder = textual_parent(pbxproj_path);
    // A project file given without its folder stands inside the .xcodeproj folder we are in.
    const std::string holder = project_folder.empty() ? std::string("..") : textual_parent(project_folder);
    return project_dir_path.empty() ? holder : join_path(holder, project_dir_path);
}

FileLocation locate_in_source_root(std::string_view file, std::string_view source_root,
                                   std::string_view working_folder) {
    const bool working_folder_known = is_absolute(working_folder);
    Components target = components_of(file);
    Components root = components_of(source_root);
    if (target.absolute != root.absolute) {
        if (!working_folder_known) {
            if (target.absolute) return {"<absolute>", std::string(file)};
            throw unplaceable(file, source_root);
        }
        if (target.absolute) {
            root = components_of(join_path(working_folder, source_root));
        } else {
            target = components_of(join_path(working_folder, file));
        }
    }

    auto common = shared_prefix(root, target);
    // Climbing out of a root that itself climbs above the working folder needs that folder's name.
    if (common < leading_parent_steps(root)) {
        if (!working_folder_known) throw unplaceable(file, source_root);
        target = components_of(join_path(working_folder, file));
        root = components_of(join_path(working_folder, source_root));
        common = shared_prefix(root, target);
    }

    std::string relative;
    for (std::size_t step = common; step < root.parts.size(); ++step) relative = join_path(relative, "..");
    for (std::size_t part = common; part < target.parts.size(); ++part)
        relative = join_path(relative, target.parts[part]);
    return {"SOURCE_ROOT", relative.empty() ? std::string(".") : relative};
}

std::optional<std::string> search_path_entry(const FileLocation& location) {
    std::string entry;
    if (location.source_tree == "SOURCE_ROOT") {
        const std::string folder = textual_parent(location.path);
        entry = folder.empty() ? std::string("$(PROJECT_DIR)") : "$(PROJECT_DIR)/" + folder;
    } else if (location.source_tree == "<absolute>") {
        entry = textual_parent(location.path);
    } else {
        return std::nullopt;
    }
    // Search paths are split at white space, so a folder holding some must be quoted.
    if (entry.find_first_of(" \t") != std::string::npos) entry = '"' + entry + '"';
    return entry;
}

}  // namespace sdkwire
