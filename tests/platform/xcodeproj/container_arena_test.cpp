/*
 * Hands out runs of bytes and 8-byte words in turn from one arena and checks that each word run is
 * aligned and that no two runs overlap.
 */
#include "platform/xcodeproj/container_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace sdkwire::pbx {
namespace {

TEST(ContainerArena, RoomIsAlignedAndNeverShared) {
    ContainerArena arena;
    arena.reserve(100);
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> given;
    // One byte before the words puts them off alignment unless the arena pads, and 100000 goes far
    // past the reserved 100.
    for (std::size_t count : {1, 3, 7, 100000, 2}) {
        char* bytes = arena.room_for<char>(count);
        auto* words = arena.room_for<std::uint64_t>(count);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(words) % alignof(std::uint64_t), 0u);
        given.emplace_back(reinterpret_cast<std::uintptr_t>(bytes), reinterpret_cast<std::uintptr_t>(bytes) + count);
        given.emplace_back(reinterpret_cast<std::uintptr_t>(words), reinterpret_cast<std::uintptr_t>(words + count));
    }
    std::sort(given.begin(), given.end());
    // Ranges are half-open and sorted by start, so neighbours may touch but not overlap.
    for (std::size_t i = 1; i < given.size(); ++i) EXPECT_LE(given[i - 1].second, given[i].first);
    EXPECT_EQ(arena.room_for<std::uint64_t>(0), nullptr);
}

}  // namespace
}  // namespace sdkwire::pbx
