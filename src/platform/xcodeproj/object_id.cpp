#include "platform/xcodeproj/object_id.h"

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

// splitmix64's finaliser: spreads every input bit over the whole word.
std::uint64_t mix(std::uint64_t value) {
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

void append_hex(std::string& out, std::uint64_t value, int digits) {
    static constexpr char hex[] = "0123456789ABCDEF";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(value >> shift) & 0xF];
}

}  // namespace

std::string derived_object_id(std::string_view seed, std::uint64_t attempt) {
    const std::uint64_t base = mix(fnv1a(seed) ^ mix(attempt));
    std::string id;
    id.reserve(24);
    append_hex(id, base, 16);
    append_hex(id, mix(base), 8);
    return id;
}

}  // namespace sdkwire::pbx
