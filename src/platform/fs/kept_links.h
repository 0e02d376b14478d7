#pragma once

// Which symbolic links the copy of the SDK keeps as links. A signed xcframework seals the links
// of its versioned frameworks (a macOS or Mac Catalyst slice: Versions/Current -> A, and the
// binary and Resources as links into it) as links, and Xcode refuses to build with one whose
// links became files and folders ("A sealed resource is missing or invalid"). Every other link is
// followed, as the copy always did.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fs/folder_reader.h"

namespace sdkwire {

// Where a folder of the copy stands: inside an .xcframework folder or not, and how many folders
// below the outermost one.
class XcframeworkPlace {
public:
    // The place of this folder's subfolder of that name.
    XcframeworkPlace entered(std::string_view folder_name) const;
    bool inside() const { return inside_; }
    // Whether a link of this folder with that target text, read as text from here, leads to a
    // place inside the outermost .xcframework folder: a relative target that never climbs above it.
    bool keeps_inside(std::string_view target) const;

private:
    bool inside_ = false;
    std::size_t depth_ = 0;  // folders from the outermost .xcframework down to here
};

// The target text of the entry `name` of the open folder `folder` at `place`, where the copy keeps
// it as a link: a symbolic link inside an .xcframework whose target stays inside it and leads to
// an entry that exists. Nothing for any other entry.
std::optional<std::string> kept_link_target(int folder, const std::string& name, ListedType type,
                                            const XcframeworkPlace& place);

}  // namespace sdkwire
