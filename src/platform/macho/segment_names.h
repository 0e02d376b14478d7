#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sdkwire {

// Where each architecture of a binary starts: every slice of a universal (fat) binary, in the
// order its header lists them, or 0 alone for any other form. A universal header cut short, or
// whose count no real binary has, gives the architectures that lie within `bytes`.
std::vector<std::uint64_t> architecture_offsets(std::string_view bytes);

// The names of the segments (LC_SEGMENT_64, LC_SEGMENT) that the load commands of a thin Mach-O
// binary, starting at the first byte of `bytes`, declare, in their order. Commands past the end
// of `bytes` or of the size the header states are not read.
std::vector<std::string> segment_names(std::string_view bytes);

}  // namespace sdkwire
