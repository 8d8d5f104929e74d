/*
 * Checks the readers of two kinds of terminal command: the number of a command given as digits,
 * with the question whether it sets the title, and the numeric parameters that take a title back.
 */
#include "LumvaneCore/ProgramOutput/ControlCodes.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using lumvane::ControlCodes;

// Length is no limit, since leading zeros are allowed; the value is. INT64_MAX is still read, and
// one more gives nullopt instead of wrapping.
TEST(ControlCodesTests, ReadsCommandNumbersOfAnyLengthThatFit) {
    struct Case { std::string digits; std::optional<std::int64_t> number; };
    const Case cases[] = {
        {"0", 0}, {"2", 2}, {"0000000000", 0}, {"00000000000000000000000002", 2}, {"7501", 7501},
        {"9223372036854775807", INT64_MAX}, {"9223372036854775808", std::nullopt},
        {"99999999999999999999", std::nullopt}, {"", std::nullopt}, {"2 ", std::nullopt}, {"-2", std::nullopt},
        {"+2", std::nullopt}, {"0x2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(ControlCodes::commandNumber(c.digits), c.number);
    }
    EXPECT_TRUE(ControlCodes::setsTitle(0));
    EXPECT_TRUE(ControlCodes::setsTitle(2));
    EXPECT_FALSE(ControlCodes::setsTitle(1));
    // An optional is accepted, so the result of commandNumber can be passed on unchecked.
    EXPECT_FALSE(ControlCodes::setsTitle(std::nullopt));
}

// After 23 comes 0 or 1, and 23 alone is not enough. A third parameter is accepted only as 0 after
// 0; {23, 1, 0} and a fourth parameter are refused.
TEST(ControlCodesTests, KnowsTheFormsThatTakeATitleBack) {
    struct Case { std::vector<int> parameters; bool pops; };
    const Case cases[] = {
        {{23, 0}, true}, {{23, 1}, true}, {{23, 0, 0}, true},
        {{23}, false}, {{23, 2}, false}, {{23, 1, 0}, false}, {{23, 0, 1}, false}, {{23, 0, 0, 0}, false},
        {{22, 0}, false}, {{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.parameters));
        EXPECT_EQ(ControlCodes::popsTitle(c.parameters), c.pops);
    }
}
