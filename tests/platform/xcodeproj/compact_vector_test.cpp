#include "platform/xcodeproj/compact_vector.h"

#include "platform/xcodeproj/container_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace sdkwire::pbx {
namespace {

// Texts long enough to live on the heap, so that a lost or doubled move shows under the
// sanitizers as well as in the values.
std::string text(int i) { return "an item long enough for the heap, number " + std::to_string(i); }

std::vector<std::string> contents(const CompactVector<std::string>& items) { return {items.begin(), items.end()}; }

// Every edit the model makes, at the front, the middle and the end, with and without growth,
// against std::vector doing the same.
TEST(CompactVector, EditsGiveWhatStdVectorGives) {
    for (std::size_t size = 0; size <= 5; ++size) {
        for (std::size_t at = 0; at <= size; ++at) {
            CompactVector<std::string> items;
            std::vector<std::string> expected;
            for (std::size_t i = 0; i < size; ++i) {
                items.push_back(text(static_cast<int>(i)));
                expected.push_back(text(static_cast<int>(i)));
            }
            items.insert(items.begin() + at, text(100));
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), text(100));
            EXPECT_EQ(contents(items), expected) << "insert at " << at << " of " << size;

            items.erase(items.begin() + at);
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at));
            EXPECT_EQ(contents(items), expected) << "erase at " << at << " of " << size;

            const std::size_t removed = erase_if(items, [&](const std::string& item) { return item < text(2); });
            const std::size_t expected_removed =
                std::erase_if(expected, [&](const std::string& item) { return item < text(2); });
            EXPECT_EQ(removed, expected_removed);
            EXPECT_EQ(contents(items), expected) << "erase_if in " << size;
        }
    }
}

TEST(CompactVector, CopiesAreDeepAndMovesLeaveNothingBehind) {
    CompactVector<std::string> items = {text(1), text(2)};
    items.emplace_back(items.front());  // an element of its own, while growing moves the elements
    CompactVector<std::string> copy = items;
    copy.front() = "changed";
    EXPECT_EQ(contents(items), (std::vector<std::string>{text(1), text(2), text(1)}));
    CompactVector<std::string> moved = std::move(items);
    EXPECT_TRUE(items.empty());  // a moved-from vector is empty
    EXPECT_EQ(moved.size(), 3u);
    moved = copy;
    EXPECT_EQ(moved.front(), "changed");
    moved.clear();
    EXPECT_TRUE(moved.empty());
}

// Vectors in an arena's room, as the parser makes them: filled to the room's end, then grown past
// it, copied, moved and erased from. Run under the sanitizers, a vector that frees room it does
// not own, or an arena that goes before its vectors, shows as a fault.
TEST(CompactVector, VectorsInAnArenaGrowOutOfItAndNeverFreeIt) {
    ContainerArena arena;
    arena.reserve(64);  // smaller than the vectors below need: they spill into further blocks
    std::vector<CompactVector<std::string>> kept;
    for (std::size_t room = 0; room <= 3; ++room) {
        auto items = CompactVector<std::string>::in_room(arena.room_for<std::string>(room), room);
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < room + 2; ++i) {  // the last two grow it onto the heap
            items.push_back(text(static_cast<int>(i)));
            expected.push_back(text(static_cast<int>(i)));
        }
        EXPECT_EQ(contents(items), expected) << "room for " << room;
        CompactVector<std::string> copy = items;
        items.erase(items.begin());
        EXPECT_EQ(contents(copy), expected) << "a copy owns its elements";
        kept.push_back(std::move(items));
        kept.push_back(std::move(copy));
    }
    for (std::size_t room = 1; room <= 3; ++room) {
        auto items = CompactVector<std::string>::in_room(arena.room_for<std::string>(room), room);
        items.push_back(text(7));
        kept.push_back(std::move(items));  // still in the room when it goes
    }
    EXPECT_EQ(kept.back().front(), text(7));
    kept.clear();  // the vectors go before their arena
}

}  // namespace
}  // namespace sdkwire::pbx
