#include "platform/fs/paths.h"

#include <gtest/gtest.h>

namespace sdkwire {
namespace {

TEST(TextualParent, FollowsTheTextAlone) {
    const struct {
        const char* path;
        const char* parent;
    } cases[] = {
        {"/w/game/x/y/z/game.xcodeproj", "/w/game/x/y/z"},
        {"/w/game/x/y/z/game.xcodeproj/", "/w/game/x/y/z/game.xcodeproj"},
        {"/a", "/"},
        {"//a", "//"},
        {"/", "/"},
        {"game.xcodeproj", ""},
        {"a//b", "a"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(textual_parent(c.path), c.parent) << c.path;
}

TEST(JoinPath, FollowsTheTextAlone) {
    const struct {
        const char* first;
        const char* second;
        const char* joined;
    } cases[] = {
        {"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"", "b", "b"}, {"a", "/b", "/b"}, {"/", "sdklibs", "/sdklibs"},
    };
    for (const auto& c : cases) EXPECT_EQ(join_path(c.first, c.second), c.joined) << c.first << " + " << c.second;
}

TEST(StepsUp, OnlyAWholeComponentOfTwoDots) {
    const struct {
        const char* path;
        bool steps_up;
    } cases[] = {
        {"..", true},     {"a/..", true}, {"../a", true},   {"a/../b", true}, {"a//../", true},
        {"a/..b", false}, {"...", false}, {"a/b..", false}, {"", false},      {"/", false},
    };
    for (const auto& c : cases) EXPECT_EQ(steps_up(c.path), c.steps_up) << c.path;
}

TEST(WithoutTrailingSlashes, KeepsTheRoot) {
    const struct {
        const char* path;
        const char* trimmed;
        bool absolute;
    } cases[] = {
        {"a/b//", "a/b", false}, {"/a/", "/a", true}, {"/", "/", true},
        {"///", "/", true},      {"a", "a", false},   {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(without_trailing_slashes(c.path), c.trimmed) << c.path;
        EXPECT_EQ(is_absolute(c.path), c.absolute) << c.path;
    }
}

}  // namespace
}  // namespace sdkwire
