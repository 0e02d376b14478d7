#include "platform/text/version_number.h"

#include <gtest/gtest.h>

#include <optional>

namespace sdkwire {
namespace {

TEST(VersionNumber, PartsCompareAsNumbersOneByOne) {
    const struct {
        const char* a;
        const char* b;
        std::optional<std::strong_ordering> expected;
    } cases[] = {
        {"9.0", "12.0", std::strong_ordering::less},
        {"12.0", "12", std::strong_ordering::equal},
        {"12.4.1", "12.4", std::strong_ordering::greater},
        {"15.0", "15.0", std::strong_ordering::equal},
        {"16", "15.9.9", std::strong_ordering::greater},
        {"$(RECOMMENDED_IPHONEOS_DEPLOYMENT_TARGET)", "12.0", std::nullopt},
        {"12..0", "12.0", std::nullopt},
        {"", "12.0", std::nullopt},
        {"12.0 ", "12.0", std::nullopt},
        {"99999999999999999999", "1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(compare_versions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

}  // namespace
}  // namespace sdkwire
