/*
 * Pins the settings window's size at each interface size, its first position, and how a wanted
 * frame is fitted into the visible part of a screen. Coordinates grow upwards and an origin is the
 * bottom-left corner, so a window's top is its y plus its height. Positions are worked out from
 * the top and then held inside the visible frame.
 */
#include "LumvaneCore/State/SettingsPlacement.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(SettingsPlacementTests, TheWindowGrowsWithTheInterfaceSize) {
    struct Case { int percent; Size size; };
    const Case cases[] = {{100, {560, 520}}, {90, {504, 468}}, {110, {616, 572}}, {125, {700, 650}}, {150, {840, 780}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(SettingsPlacement::size(InterfaceScale::stored(c.percent)), c.size);
    }
}

TEST(SettingsPlacementTests, FirstStandsRightAlignedBelowTheOpeningWindowsTop) {
    const Rect screen{0, 0, 1440, 875};
    const Rect offset{100, 50, 1000, 700}; // maxX 1100, maxY 750
    struct Case { const char* name; std::optional<double> invokerTop; Rect visible; Size size; Point origin; };
    // The first row leaves 24 points at the right, 1440 - 24 - 560 = 856, and 40 below the
    // invoker's top, 800 - 40 - 520 = 240. With the invoker at 300 the result would be -260, so it
    // is raised to 50. A window larger than the screen starts at the visible frame's bottom-left
    // corner.
    const Case cases[] = {
        {"below the invoker", 800.0, screen, {560, 520}, {856, 240}},
        {"no invoker: below the visible top", std::nullopt, screen, {560, 520}, {856, 315}},
        {"an invoker above the visible frame", 2000.0, offset, {560, 520}, {516, 230}},
        {"held inside at the bottom", 300.0, offset, {560, 520}, {516, 50}},
        {"no invoker and a small screen", std::nullopt, Rect{10, 20, 400, 300}, {560, 520}, {10, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SettingsPlacement::firstOrigin(c.invokerTop, c.visible, c.size), c.origin);
    }
}

TEST(SettingsPlacementTests, AFrameIsFittedIntoTheVisibleFrame) {
    const Rect visible{100, 50, 1000, 700}; // maxX 1100, maxY 750
    struct Case { const char* name; Point topLeft; Size size; Rect frame; };
    // The wanted point is the top-left corner: 700 - 520 = 180. Too far right, x becomes 1100 -
    // 560 = 540. An oversized window is cut to 1000 by 700, which leaves the visible frame's own
    // origin as its one possible place.
    const Case cases[] = {
        {"fits as wanted", {200, 700}, {560, 520}, {200, 180, 560, 520}},
        {"pushed left off the right edge", {900, 700}, {560, 520}, {540, 180, 560, 520}},
        {"pushed right off the left edge", {0, 700}, {560, 520}, {100, 180, 560, 520}},
        {"its top held to the visible top", {200, 900}, {560, 520}, {200, 230, 560, 520}},
        {"raised off the bottom", {200, 300}, {560, 520}, {200, 50, 560, 520}},
        {"shrunk to the visible frame", {500, 900}, {1200, 800}, {100, 50, 1000, 700}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SettingsPlacement::frame(c.topLeft, c.size, visible), c.frame);
    }
}

} // namespace
} // namespace lumvane
