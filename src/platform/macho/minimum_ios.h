#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sdkwire {

// The oldest iOS a binary was built to run on, as its load commands state it: LC_BUILD_VERSION
// for the iOS platform, else LC_VERSION_MIN_IPHONEOS. Of a universal binary the first
// architecture speaks, as for its linkage. Written as the system writes versions ("12.0",
// "15.4.1"); nothing when the bytes do not hold the whole header and all its load commands, or
// no such command.
std::optional<std::string> minimum_ios_version(std::string_view bytes);

// Where the load commands of a thin binary, or of a universal binary's first architecture, end:
// the bytes a caller must hold for minimum_ios_version to see them all. Nothing when the header
// is not within `bytes` or is of no Mach-O form.
std::optional<std::uint64_t> load_commands_end(std::string_view bytes);

}  // namespace sdkwire
