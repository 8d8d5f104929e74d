/*
 * Checks where on a sidebar line a drop lands and how the resulting drops compare. band splits a
 * line's height into a strip before, a middle that joins and a strip after, with strips that
 * depend on the interface scale. The overload taking a point and a rectangle first requires the
 * point to lie on the line, then judges its height within it. SidebarDrop values carry the target
 * and must work as set members.
 */
#include "LumvaneCore/SessionList/SidebarDrop.h"

#include <cmath>
#include <unordered_set>

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;
using Band = SidebarDrop::Band;

namespace {

constexpr auto none = std::nullopt;

// The upper strip excludes its inner end and the lower one includes it: at 100 % and height 36, y
// 6.9 is before, 7 joins, and 29 = 36 - 7 is after. A line must hold both strips: height 14 just
// does, leaving no middle, and 13 gives no band. The bottom edge, y 36, still counts; values that
// are not finite give none.
TEST(SidebarDropTests, TheEdgeStripsGrowWithTheInterfaceSize) {
    struct Case {
        int percent;
        double height;
        double y;
        std::optional<Band> band;
    };
    // The strip is 6, 7, 8, 9 and 11 points at 90 %, 100 %, 110 %, 125 % and 150 %.
    const Case cases[] = {
        {100, 14, 6.9, Band::before}, {100, 14, 7, Band::after},     {100, 13, 6, none},
        {100, 36, 0, Band::before},   {100, 36, 3, Band::before},    {100, 36, 7, Band::join},
        {100, 36, 18, Band::join},    {100, 36, 28.9, Band::join},   {100, 36, 29, Band::after},
        {100, 36, 36, Band::after},   {100, 36, 36.5, none},         {100, 36, -1, none},
        {90, 36, 5.9, Band::before},  {90, 36, 6, Band::join},       {90, 36, 30, Band::after},
        {90, 12, 6, Band::after},     {90, 11, 5, none},             {110, 36, 7.9, Band::before},
        {110, 36, 8, Band::join},     {110, 36, 28, Band::after},    {110, 15, 7, none},
        {125, 36, 8.9, Band::before}, {125, 36, 9, Band::join},      {125, 36, 27, Band::after},
        {125, 17, 8, none},           {150, 36, 10.9, Band::before}, {150, 36, 11, Band::join},
        {150, 36, 25, Band::after},   {150, 22, 11, Band::after},    {150, 21, 10, none},
        {100, 36, NAN, none},         {100, INFINITY, 5, none},
    };
    for (const auto& c : cases) {
        // The leading colons are needed, because testing alone could mean GoogleTest's namespace
        // or the one inside lumvane.
        SCOPED_TRACE(::testing::Message() << c.percent << "% height " << c.height << " y " << c.y);
        EXPECT_EQ(SidebarDrop::band(c.y, c.height, InterfaceScale::stored(c.percent)), c.band);
    }
}

TEST(SidebarDropTests, ALinesRectangleGivesTheBandAtThePointsHeightWithin) {
    const Rect line(10, 100, 200, 36);
    const auto scale = InterfaceScale::stored(100);
    EXPECT_EQ(SidebarDrop::band(Point{10, 103}, line, scale), Band::before);
    // The right edge, 10 + 200 = 210, still belongs to the line, and the band is judged at 118 -
    // 100 = 18.
    EXPECT_EQ(SidebarDrop::band(Point{210, 118}, line, scale), Band::join);
    EXPECT_EQ(SidebarDrop::band(Point{50, 136}, line, scale), Band::after);
    EXPECT_EQ(SidebarDrop::band(Point{9, 118}, line, scale), none);
    EXPECT_EQ(SidebarDrop::band(Point{211, 118}, line, scale), none);
    EXPECT_EQ(SidebarDrop::band(Point{50, 99}, line, scale), none);
    // A rectangle without width has no band, even for a point exactly on its edge.
    EXPECT_EQ(SidebarDrop::band(Point{10, 118}, Rect(10, 100, 0, 36), scale), none);
}

TEST(SidebarDropTests, DropsDifferByCaseAndEveryPayload) {
    const SidebarDrop drops[] = {
        SidebarDrop::join(id(1), id(2)),    SidebarDrop::join(id(2), id(1)),     SidebarDrop::session(id(1), id(2), 0),
        SidebarDrop::session(id(1), id(2), 1), SidebarDrop::session(id(1), id(3), 0), SidebarDrop::project(id(1), 0),
        SidebarDrop::project(id(1), 2),     SidebarDrop::transfer(id(1), id(2)), SidebarDrop::transfer(id(1), id(3)),
    };
    // The set drops a value only if it equals one already held; a shared hash alone would not
    // shrink it. Swapping the two ids of a join must therefore give a different drop.
    std::unordered_set<SidebarDrop> distinct(std::begin(drops), std::end(drops));
    EXPECT_EQ(distinct.size(), std::size(drops));
    EXPECT_NE(SidebarDrop::join(id(1), id(2)), SidebarDrop::transfer(id(1), id(2)));
    EXPECT_EQ(SidebarDrop::session(id(1), id(2), 1), SidebarDrop::session(id(1), id(2), 1));
}

} // namespace
