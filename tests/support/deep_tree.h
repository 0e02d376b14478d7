#pragma once

// Folders nested so deep that their paths exceed what the system takes in one call (PATH_MAX):
// made, written and removed one folder at a time, relative to the folder above.

#include <string>
#include <string_view>

namespace sdkwire::testing {

// Makes `levels` folders, each inside the one before, below the existing folder `top`, named
// `prefix` followed by the level's number in three digits; returns the path of the deepest.
std::string make_deep_folders(const std::string& top, int levels, std::string_view prefix);
// Writes a file at a path of any length, in a folder that exists.
void write_deep_file(const std::string& path, std::string_view content);
// Removes a folder with everything in it, at any depth.
void remove_deep_tree(const std::string& top);

}  // namespace sdkwire::testing
