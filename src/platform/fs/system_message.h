#pragma once

#include <cerrno>
#include <cstring>
#include <string>

namespace sdkwire {

// The system's own words for an error number, by default for the last failed call.
inline std::string system_message(int error_number = errno) { return std::strerror(error_number); }

}  // namespace sdkwire
