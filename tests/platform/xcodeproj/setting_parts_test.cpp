#include "platform/xcodeproj/setting_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sdkwire::pbx {
namespace {

using Parts = std::vector<std::string_view>;

// One rule for every caller: blanks separate, quotes and backslashes keep blanks inside a part,
// and a part is compared as it is written.
TEST(SettingParts, SplitAtBlanksOutsideQuotesAndEscapes) {
    const struct {
        std::string text;
        Parts parts;
    } cases[] = {
        {"", {}},
        {" \t\r\n", {}},
        {"a", {"a"}},
        {"  a \t b\nc\rd  ", {"a", "b", "c", "d"}},
        {"\"$(SRCROOT)/a b\" c", {"\"$(SRCROOT)/a b\"", "c"}},
        {"'a  b'c d", {"'a  b'c", "d"}},
        {"\"a 'b\" c", {"\"a 'b\"", "c"}},  // the other quote inside a quoted stretch is a character
        {"a\\ b c", {"a\\ b", "c"}},        // an escaped blank
        {"\\\"a b", {"\\\"a", "b"}},        // an escaped quote opens nothing
        {"\"a b", {"\"a b"}},               // a quote left open runs to the end
        {"a\\", {"a\\"}},                   // a backslash at the end
        {"a\vb\fc", {"a\vb\fc"}},           // vertical tab and form feed are no blanks
    };
    for (const auto& c : cases) EXPECT_EQ(setting_parts(c.text), c.parts) << c.text;
}

TEST(SettingParts, PresenceAndRemovalAgreeOnEveryPart) {
    const struct {
        std::string text;
        std::string part;
        bool held;
        std::string without;
    } cases[] = {
        {"$(inherited) x", "x", true, "$(inherited)"},
        {"x $(inherited)", "x", true, "$(inherited)"},
        {"a  x\tb x", "x", true, "a\tb"},
        {"x", "x", true, ""},
        {"xx x-y", "x", false, "xx x-y"},
        {"\"a x\" b", "x", false, "\"a x\" b"},
        {"\"a x\" b", "\"a x\"", true, "b"},
        {"b \"a x\"", "\"a x\"", true, "b"},
        {"a\\ x", "x", false, "a\\ x"},
        {"a ", "a", true, ""},
        {"b a ", "a", true, "b "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(has_setting_part(c.text, c.part), c.held) << c.text << " / " << c.part;
        EXPECT_EQ(without_setting_part(c.text, c.part), c.without) << c.text << " / " << c.part;
    }
}

}  // namespace
}  // namespace sdkwire::pbx
