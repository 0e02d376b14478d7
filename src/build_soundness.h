#pragma once

// What Xcode will make of the registrations: an SDK's tables may name items that Xcode cannot
// build together, or that the app cannot run or ship with. The first are left out, the nearest
// the top of the SDK staying; the others are warned of, since what to embed stays the edition's
// choice.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sdk_registration.h"

namespace sdkwire {

// The path of an SDK item as a warning names it: below the staging folder.
std::string below_staging(const std::string& staging_path, const std::string& path);

// The registrations without those that would give the target two build files copying items of
// one name to one place (its Resources phase, its Embed Frameworks phase) or two SDK items of one
// name in its Frameworks phase. Of such items the one with the fewest folders above it stays, then
// the first in byte order of the path, so that the choice is the same on every file system; each
// other one is warned of, naming both paths. The order of those kept is the walk's.
std::vector<Registration> one_of_each_name(std::vector<Registration> registrations, const std::string& staging_path);

// Reads the binary of each framework and xcframework registered and warns of a dynamic one that
// is linked but not embedded (the app stops at launch) and of a static one that is embedded (App
// Store validation refuses it). Those taken out of the build, by their name or the framework an
// xcframework holds, are passed over; a binary that is missing or of another form tells nothing.
void warn_about_linkage(std::span<const Registration> registrations, const std::string& staging_path,
                        std::span<const std::string_view> out_of_build = {});

}  // namespace sdkwire
