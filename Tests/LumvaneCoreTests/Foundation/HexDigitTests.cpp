/*
 * Checks hex digit values, with -1 for any other character tried.
 */
#include "LumvaneCore/Foundation/HexDigit.h"

#include <gtest/gtest.h>

TEST(HexDigitTests, ReadsDigitsOfEitherCaseOnly) {
    struct Case { char digit; int value; };
    // The characters '/', ':', '@', '`', 'g' and 'G' sit just outside the valid ranges in ASCII.
    const Case cases[] = {{'0', 0}, {'9', 9}, {'a', 10}, {'F', 15}, {'f', 15}, {'g', -1}, {'G', -1}, {'/', -1}, {':', -1},
                          {'@', -1}, {'`', -1}, {'\0', -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.digit));
        EXPECT_EQ(lumvane::hexDigitValue(c.digit), c.value);
    }
}
