#pragma once

// The hashes of the editor, each a well-known one.

#include <cstdint>
#include <functional>
#include <string_view>

namespace sdkwire::pbx {

// The standard library's hash of a text, for lookups and checks within one run. Not fixed across
// builds or libraries: never store it.
inline std::uint64_t text_hash(std::string_view text) { return std::hash<std::string_view>{}(text); }

// The finaliser of splitmix64 (Steele, Lea and Flood, "Fast splittable pseudorandom number
// generators", OOPSLA 2014): spreads every bit of the input over the whole word.
inline std::uint64_t splitmix64(std::uint64_t value) {
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

}  // namespace sdkwire::pbx
