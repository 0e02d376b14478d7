#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sdkwire::pbx {

// An object id in Xcode's form (24 upper-case hex digits) that depends only on the seed and the
// attempt number, so the same edits give the same file on every run and machine.
std::string derived_object_id(std::string_view seed, std::uint64_t attempt);

}  // namespace sdkwire::pbx
