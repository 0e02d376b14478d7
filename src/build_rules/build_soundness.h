#pragma once

// What Xcode will make of the registrations: an SDK's tables may name items that Xcode cannot
// build together. They are left out, the nearest the top of the SDK staying.

#include <string>
#include <vector>

#include "build_rules/registration.h"

namespace sdkwire {

// The registrations without those that would give the target two build files copying items of
// one name to one place (its Resources phase, its Embed Frameworks phase) or two SDK items of one
// name in its Frameworks phase. Of such items the one with the fewest folders above it stays, then
// the first in byte order of the path, so that the choice is the same on every file system; each
// other one is warned of, naming both paths. The order of those kept is the walk's.
std::vector<Registration> one_of_each_name(std::vector<Registration> registrations, const std::string& staging_path);

}  // namespace sdkwire
