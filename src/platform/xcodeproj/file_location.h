#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdkwire {

// Where a file reference points: a source tree and a path within it.
struct FileLocation {
    std::string source_tree;
    std::string path;
    friend bool operator==(const FileLocation&, const FileLocation&) = default;
};

// The folder that paths of the SOURCE_ROOT tree start from: the folder holding the .xcodeproj
// folder of `pbxproj_path`, joined with the project's projectDirPath when it has one. Text only.
std::string project_source_root(std::string_view pbxproj_path, std::string_view project_dir_path);

// The SOURCE_ROOT location of `file`, relative to `source_root` (".." where the file lies
// outside it). Both are taken as written; where one is absolute and the other relative, the
// relative one is read against `working_folder` (absolute, or empty when unknown). Only where no
// relative path can be formed is the file placed in the "<absolute>" tree. Throws Error when the
// file is relative and the working folder is needed but unknown.
FileLocation locate_in_source_root(std::string_view file, std::string_view source_root,
                                   std::string_view working_folder);

// The search-path entry that lets the linker find a file at that location: its folder, for
// SOURCE_ROOT as "$(PROJECT_DIR)/<folder>". Nothing for other trees (SDKROOT and the like),
// whose files the build finds without help.
std::optional<std::string> search_path_entry(const FileLocation& location);

}  // namespace sdkwire
