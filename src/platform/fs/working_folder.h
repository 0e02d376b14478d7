#pragma once

#include <string>

namespace sdkwire {

// The process's working folder, for hints that show a relative path made absolute; empty when
// the system cannot tell it.
std::string working_folder();

}  // namespace sdkwire
