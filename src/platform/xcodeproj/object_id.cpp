#include "platform/xcodeproj/object_id.h"

#include "platform/text/hex.h"
#include "platform/xcodeproj/hashing.h"

namespace sdkwire::pbx {

namespace {

// 64-bit FNV-1a: fixed by definition, unlike std::hash, which may differ between library builds.
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace

std::string derived_object_id(std::string_view seed, std::uint64_t attempt) {
    const std::uint64_t base = splitmix64(fnv1a(seed) ^ splitmix64(attempt));
    return hex_digits(base, 16) + hex_digits(splitmix64(base), 8);
}

}  // namespace sdkwire::pbx
