#pragma once

#include <string>
#include <string_view>

namespace sdkwire {

// Paths are plain text here: never made absolute, never normalised.

// The path up to its last "/", with trailing "/" removed unless only "/" characters remain;
// empty when the path has no "/".
std::string textual_parent(std::string_view path);

// `second` alone when it is absolute; the two written together when `first` is empty or ends
// with "/"; otherwise the two with one "/" between them.
std::string join_path(std::string_view first, std::string_view second);

// The last component of a path (the text after its last "/").
std::string_view last_component(std::string_view path);

// The path without trailing "/" characters; "/" itself, and a path of "/" alone, stays "/".
std::string_view without_trailing_slashes(std::string_view path);

// Whether the path starts at the root ("/").
bool is_absolute(std::string_view path);

// Whether one of the path's components is "..", so that by its text alone it may lead above
// where it starts.
bool steps_up(std::string_view path);

}  // namespace sdkwire
