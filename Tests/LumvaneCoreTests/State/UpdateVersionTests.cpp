/*
 * Checks that version texts are parsed strictly and compared part by part as numbers, with missing
 * parts counting as zero.
 */
#include "LumvaneCore/State/UpdateVersion.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(UpdateVersionTests, OrdersDecimalPartsAsNumbersWithMissingPartsZero) {
    struct Case { const char* left; const char* right; std::strong_ordering order; };
    // 1.9 is below 1.10 because 9 < 10, and leading zeros do not count, so 1.02 equals 1.2. The
    // last row has the longest part accepted here, 18 digits.
    const Case cases[] = {
        {"1.9", "1.10", std::strong_ordering::less},
        {"2", "2.0", std::strong_ordering::equal},
        {"2.0.0", "2", std::strong_ordering::equal},
        {"2.0.1", "2", std::strong_ordering::greater},
        {"10", "9.99", std::strong_ordering::greater},
        {"1.02", "1.2", std::strong_ordering::equal},
        {"0", "0.0.0.1", std::strong_ordering::less},
        {"999999999999999999", "1", std::strong_ordering::greater},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " against " + c.right);
        const auto left = UpdateVersion::parse(c.left);
        const auto right = UpdateVersion::parse(c.right);
        ASSERT_TRUE(left && right);
        EXPECT_EQ(*left <=> *right, c.order);
        // Equality must agree with the ordering: 2 and 2.0 are equal despite their different
        // number of parts.
        EXPECT_EQ(*left == *right, c.order == std::strong_ordering::equal);
    }
}

TEST(UpdateVersionTests, RefusesEveryOtherText) {
    // Parts may not be empty, signed or padded with spaces, and a part of 19 digits is refused
    // rather than cut or overflowed.
    for (const char* text : {"", "1a", "a1", "1.", ".1", "1..2", "-1", "+1", "1 ", " 1", "1,2", "v2", "1.2-beta",
                             "1234567890123456789", "\xef\xbc\x91"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(UpdateVersion::parse(text), std::nullopt);
    }
}

} // namespace
} // namespace lumvane
