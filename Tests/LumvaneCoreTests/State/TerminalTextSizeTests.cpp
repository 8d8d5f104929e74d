/*
 * Checks a text size whose points stay between 9 and 28, with 13 as the actual size. The
 * constructor clamps, and the grow, shrink and reset results are checked on sizes built through
 * it, so a step at a limit gives the same size back. Optional results keep a command or file that
 * yields no size apart from one that yields a clamped size.
 */
#include "LumvaneCore/State/TerminalTextSize.h"

#include <limits>

#include <gtest/gtest.h>

namespace lumvane {
namespace {

std::optional<int> pointsOf(const std::optional<TerminalTextSize>& size) {
    if (!size) return std::nullopt;
    return size->points();
}

TEST(TerminalTextSizeTests, ClampsAnySizeIntoItsLimits) {
    struct Case { std::int64_t points; int clamped; };
    // The last row is 2^32 + 13, whose low 32 bits are 13. It must give 28, so the value has to be
    // clamped as 64 bits before it is narrowed to int.
    const Case cases[] = {{5, 9},   {9, 9},   {13, 13}, {28, 28}, {29, 28}, {0, 9}, {-40, 9},
                          {std::numeric_limits<std::int64_t>::max(), 28},
                          {std::numeric_limits<std::int64_t>::min(), 9},
                          {(std::int64_t{1} << 32) + 13, 28}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(TerminalTextSize(c.points).points(), c.clamped);
    }
    EXPECT_EQ(TerminalTextSize().points(), TerminalTextSize::actual);
}

TEST(TerminalTextSizeTests, GrowsAndShrinksWithinTheLimits) {
    struct Case { int points; bool canGrow, canShrink, isActual; int bigger, smaller; };
    const Case cases[] = {{9, true, false, false, 10, 9},
                          {13, true, true, true, 14, 12},
                          {28, false, true, false, 28, 27}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        const TerminalTextSize size(c.points);
        EXPECT_EQ(size.canGrow(), c.canGrow);
        EXPECT_EQ(size.canShrink(), c.canShrink);
        EXPECT_EQ(size.isActual(), c.isActual);
        EXPECT_EQ(size.bigger().points(), c.bigger);
        EXPECT_EQ(size.smaller().points(), c.smaller);
    }
}

TEST(TerminalTextSizeTests, AnswersTheThreeTextSizeCommandsAndNoOther) {
    // allows has three answers: true, false for a text size command that would change nothing, and
    // nullopt for a command of another kind. A refused command still has a size after it:
    // biggerText at 28 gives false and 28.
    struct Case { int points; Action action; std::optional<bool> allows; std::optional<int> after; };
    const Case cases[] = {
        {13, Action::biggerText, true, 14},   {28, Action::biggerText, false, 28},
        {13, Action::smallerText, true, 12},  {9, Action::smallerText, false, 9},
        {13, Action::actualSize, false, 13},  {20, Action::actualSize, true, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.points << " " << title(c.action));
        const TerminalTextSize size(c.points);
        EXPECT_EQ(size.allows(c.action), c.allows);
        EXPECT_EQ(pointsOf(size.after(c.action)), c.after);
    }
    // Walking allActions means an action added there later must also give nullopt unless it is
    // skipped here.
    for (const Action action : allActions) {
        if (action == Action::biggerText || action == Action::smallerText || action == Action::actualSize) continue;
        SCOPED_TRACE(title(action));
        EXPECT_EQ(TerminalTextSize().allows(action), std::nullopt);
        EXPECT_EQ(TerminalTextSize().after(action), std::nullopt);
    }
}

TEST(TerminalTextSizeTests, TheLegacyFileGivesAClampedIntegerPoints) {
    struct Case { std::string contents; std::optional<int> points; };
    // A whole number counts even when written 15.0, while 13.5 and the string "13" give nothing
    // instead of being rounded or parsed.
    const Case cases[] = {
        {R"({"points": 40})", 28}, {R"({"points": 13})", 13},    {R"({"points": 2, "other": "x"})", 9},
        {R"({"points": 15.0})", 15}, {R"({"points": "13"})", std::nullopt}, {R"({"size": 13})", std::nullopt},
        {R"({"points": null})", std::nullopt}, {R"({"points": 13.5})", std::nullopt}, {"[13]", std::nullopt},
        {"13", std::nullopt},      {"", std::nullopt},           {"{\"points\": 1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        EXPECT_EQ(pointsOf(TerminalTextSize::legacy(c.contents)), c.points);
    }
}

} // namespace
} // namespace lumvane
