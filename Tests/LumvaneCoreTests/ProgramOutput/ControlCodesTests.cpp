/*
 * Runs the number, title and sequence readers of ControlCodes over tables of inputs, each row
 * under SCOPED_TRACE so that a failure names its row.
 */
#include "LumvaneCore/ProgramOutput/ControlCodes.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using lumvane::ControlCodes;

// Only plain digits count, with no sign, space or prefix. The bound is on the value, not the
// length: 26 digits that are nearly all zeros still give 2, while INT64_MAX plus one gives none.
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
    // The optional goes in as commandNumber gives it, so digits that do not fit set no title.
    EXPECT_TRUE(ControlCodes::setsTitle(0));
    EXPECT_TRUE(ControlCodes::setsTitle(2));
    EXPECT_FALSE(ControlCodes::setsTitle(1));
    EXPECT_FALSE(ControlCodes::setsTitle(std::nullopt));
}

TEST(ControlCodesTests, KnowsTheFormsThatTakeATitleBack) {
    // The second parameter must be there and be 0 or 1. A third passes in {23, 0, 0}, but not
    // after a 1.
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

// What follows a control sequence's introducer: passed over only when the whole sequence is there
// and no reader acts on it. The answer is how many bytes it spans, or none.
TEST(ControlCodesTests, PassesOverOnlyWholeSequencesThatNoReaderActsOn) {
    // The span includes the final byte: in "1;31mtext" it is the five bytes of "1;31m", and the
    // text after them is not counted.
    struct Case { std::string bytes; std::optional<std::size_t> spans; };
    const Case cases[] = {
        {"1;31mtext", 5},         {"38:2:10:20:30m", 14},  {"12;40H", 6},        {"m", 1},
        {"?25l", std::nullopt},   {"?1049h", std::nullopt}, {"4h", std::nullopt}, {"22;0t", std::nullopt},
        {"23;0t", std::nullopt},  {" q", 2},               {"?2026$p", 7},       {"1;3", std::nullopt},
        {"", std::nullopt},       {"1\x1b[m", std::nullopt}, {"3\bm", std::nullopt}, {"1\x18m", std::nullopt},
        {"1\xc2\x9bm", std::nullopt}, {"1\x7fm", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const auto* at = reinterpret_cast<const unsigned char*>(c.bytes.data());
        const auto* past = ControlCodes::passingSequenceEnd(at, at + c.bytes.size());
        // A null end means none, so the subtraction is made only when there is an end to measure
        // to.
        EXPECT_EQ(past ? std::optional(static_cast<std::size_t>(past - at)) : std::nullopt, c.spans);
    }
}
