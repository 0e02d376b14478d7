#pragma once

#include <string_view>

namespace sdkwire {

// The build phase a target puts a file in when the file is added to it.
enum class BuildPhaseRole { none, frameworks, resources, sources };

// What Xcode makes of a file from its name: the type it records on the reference, the phase
// that builds it, and the search-path setting that lets the linker find it (empty: none).
struct FileKind {
    std::string_view last_known_file_type;
    BuildPhaseRole phase = BuildPhaseRole::none;
    std::string_view search_path_setting;
};

// The kind of the file at `path`, told by the extension of its last component (letter case
// counts). A name that is not in the table is a plain resource file.
FileKind file_kind_of(std::string_view path);

// The isa of the build phase object that plays `role`; empty for `none`.
std::string_view build_phase_isa(BuildPhaseRole role);

}  // namespace sdkwire
