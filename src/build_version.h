#pragma once

#include <string_view>

namespace sdkwire {

// The version of this build: the project's version, and the commit it was built from
// (`git describe`) where the source folder had one when the build was configured.
std::string_view build_version();

}  // namespace sdkwire
