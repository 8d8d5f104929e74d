/*
 * Checks the age text, a whole number with one unit, for ordinary seconds and for values no
 * integer can hold.
 */
#include "LumvaneCore/Sessions/SessionAge.h"

#include <limits>

#include <gtest/gtest.h>

using lumvane::SessionAge;

TEST(SessionAgeTests, WholeUnitsTruncatedTowardZero) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case { double seconds; const char* text; };
    // Nothing rounds up, so 3599 stays 59m. Negative values and NaN read 0s. Days stop at the
    // largest signed 64-bit number: 9223372036854775807.0 is stored as 2^63, one too many, and is
    // capped, while 2^62 days come through exactly.
    const Case cases[] = {
        {0, "0s"},
        {-0.0, "0s"},
        {0.9, "0s"},
        {59.9, "59s"},
        {60, "1m"},
        {3599, "59m"},
        {3600, "1h"},
        {86399, "23h"},
        {86400, "1d"},
        {2 * 86400, "2d"},
        {-5, "0s"},
        {-infinity, "0s"},
        {std::numeric_limits<double>::quiet_NaN(), "0s"},
        {1e300, "9223372036854775807d"},
        {infinity, "9223372036854775807d"},
        {86400 * 9223372036854775807.0, "9223372036854775807d"},
        {86400 * 4611686018427387904.0, "4611686018427387904d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(SessionAge::format(c.seconds), c.text);
    }
}
