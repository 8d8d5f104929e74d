/*
 * Turns pointer positions over a laid-out sidebar into drops, and drops back into the height of
 * the line that marks them. A landing is plain geometry plus a scale: `placed` stacks the groups
 * from the top down, and the tests then ask `session` where a carried session would go, `project`
 * where a carried group would go, and `boundary` where the marking line stands. The expected
 * numbers follow from the 26-point pitch and 6-point gap, so a change to either in `placed` shifts
 * nearly every case.
 */
#include "LumvaneCore/SessionList/SidebarLanding.h"

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;

namespace {

// One name serves three optionals here: a drop, a line's height and a group's project id, since
// `nullopt` compares with and converts to each of them.
constexpr auto nowhere = std::nullopt;
constexpr double width = 280;

// Groups standing as the list places them: a scaled 6-point gap above each header, 26-point
// header and lines; a shut group's body has no height. Projects are ids 101 on, sessions 1 on.
SidebarLanding placed(InterfaceScale scale, const std::vector<std::pair<int, bool>>& groups) {
    // The scale goes into the landing as well as into the frames below, because the landing works
    // out its own edges and gaps from it. At 150 % the pitch is 39 and the gap 9.
    SidebarLanding landing{{}, scale};
    const double pitch = scale.scaled(26), gap = scale.scaled(6);
    double y = 0;
    // The counter runs on across groups, shut ones included, so ids stay unique: after a group of
    // one line, the next group's first line is session 2.
    std::uint8_t session = 1;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const auto [lines, shut] = groups[g];
        y += gap;
        SidebarLanding::Group group{id(static_cast<std::uint8_t>(101 + g)), {0, y, width, pitch}, {}, {}};
        y += pitch;
        for (int line = 0; line < lines; ++line)
            group.rows.push_back({{0, y + line * pitch, width, pitch}, id(session++)});
        // A shut group keeps its rows, standing where the next group is drawn; only the zero
        // height of the body says they are hidden.
        group.body = {0, y, width, shut ? 0 : pitch * lines};
        y += group.body.height;
        landing.groups.push_back(group);
    }
    return landing;
}

// Outside the ids `placed` hands out here, so no case drops a session or a group on itself.
const Uuid carried = id(99);

TEST(SidebarLandingTests, ALineTakesTheGapAboveAndBelowInItsEdgesAndTheJoinBetween) {
    struct Case {
        int percent;
        double y;
        std::optional<SidebarDrop> drop;
    };
    // At 100 %: group 101's lines 1, 2 at 32 and 58; group 102's lines 3, 4 at 116 and 142.
    // At 150 %: the 11-point edges of lines 39 tall, group 101's at 48 and 87, group 102's at 174.
    const Case cases[] = {
        {100, 32, SidebarDrop::session(carried, id(101), 0)},
        {100, 38.9, SidebarDrop::session(carried, id(101), 0)},
        {100, 39, SidebarDrop::join(carried, id(1))},
        {100, 50.9, SidebarDrop::join(carried, id(1))},
        {100, 51, SidebarDrop::session(carried, id(101), 1)},
        {100, 58, SidebarDrop::session(carried, id(101), 1)}, // the shared edge is the first line's
        {100, 58.1, SidebarDrop::session(carried, id(101), 1)},
        {100, 70, SidebarDrop::join(carried, id(2))},
        {100, 83, SidebarDrop::session(carried, id(101), 2)},
        {100, 150, SidebarDrop::join(carried, id(4))},
        {100, 167, SidebarDrop::session(carried, id(102), 2)},
        {150, 48, SidebarDrop::session(carried, id(101), 0)},
        {150, 58.9, SidebarDrop::session(carried, id(101), 0)},
        {150, 59, SidebarDrop::join(carried, id(1))},
        {150, 76, SidebarDrop::session(carried, id(101), 1)},
        {150, 100, SidebarDrop::join(carried, id(2))},
        {150, 180, SidebarDrop::session(carried, id(102), 0)},
        {150, 195, SidebarDrop::join(carried, id(3))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.percent << "% at y " << c.y);
        const auto landing = placed(InterfaceScale{c.percent}, {{2, false}, {2, false}});
        EXPECT_EQ(landing.session(carried, {40, c.y}), c.drop);
    }
}

// The shut group's hidden row spans 32 to 58, so y 50 would join session 1 if rows were searched
// without looking at the body first. Expecting nothing there keeps that check in place.
TEST(SidebarLandingTests, NothingOutsideTheLinesOfAnOpenGroupTakesASession) {
    // Group 101 shut (header 6-32, no body), 102 open (header 38-64, lines 64 and 90), then the
    // empty list's heading.
    auto landing = placed(InterfaceScale{}, {{1, true}, {2, false}});
    // Its row is an ordinary line whose middle holds y 160. Only the absent project id keeps it
    // from taking the session, as there is no group to name in the drop.
    landing.groups.push_back({nowhere, {0, 122, width, 26}, {0, 148, width, 26}, {{{0, 148, width, 26}, id(50)}}});
    struct Case {
        const char* where;
        Point point;
    };
    const Case cases[] = {
        {"above the first group", {40, 2}},
        {"on the shut group's header", {40, 20}},
        {"on the open group's header", {40, 50}},
        {"between the groups", {40, 119}},
        {"right of the lines", {width + 1, 80}},
        {"left of the lines", {-1, 80}},
        {"on a group without a project", {40, 160}},
        {"below every group", {40, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(landing.session(carried, c.point), nowhere);
    }
    // Shows that the points above fail for their place and not for the layout: 77 is the middle of
    // the open group's first line, 64 to 90.
    EXPECT_EQ(landing.session(carried, {40, 77}), SidebarDrop::join(carried, id(2)));
}

// Both edges must fit: two of 7 need 14 points, two of 11 need 22. One point less and the whole
// line refuses, even at its middle. The last y is the very bottom of the body, which still counts
// as inside.
TEST(SidebarLandingTests, LinesTooLowForBothEdgesTakeNothing) {
    for (const auto& [percent, height, takes] :
         {std::tuple{100, 13.0, false}, {100, 14.0, true}, {150, 21.0, false}, {150, 22.0, true}}) {
        SCOPED_TRACE(::testing::Message() << percent << "% line of " << height);
        const SidebarLanding landing{{{id(101), {0, 0, width, 26}, {0, 26, width, height}, {{{0, 26, width, height}, id(1)}}}},
                                     InterfaceScale{percent}};
        for (const double y : {26.0, 26 + height / 2, 26 + height})
            EXPECT_EQ(landing.session(carried, {40, y}).has_value(), takes) << "at " << y;
    }
}

// The gap is the number of groups whose middle, header and body taken together, lies above the
// pointer. A pointer exactly on the middle, as at 32, still lands before the group. Unlike a
// session, a project has a place at any of these heights: -10 gives the first gap and 500 the
// last.
TEST(SidebarLandingTests, AProjectLandsBeforeAGroupInItsUpperHalfAndAfterItInItsLowerHalf) {
    // Groups 6-58 (middle 32), 64-90 shut (middle 77), 96-200 (middle 148).
    const auto landing = placed(InterfaceScale{}, {{1, false}, {3, true}, {3, false}});
    struct Case {
        double y;
        std::int64_t gap;
    };
    const Case cases[] = {{-10, 0}, {0, 0}, {31, 0}, {32, 0}, {33, 1}, {76, 1}, {78, 2}, {147, 2}, {149, 3}, {500, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "y " << c.y);
        EXPECT_EQ(landing.project(carried, {40, c.y}), SidebarDrop::project(carried, c.gap));
    }
    // With no groups there is one gap, the first.
    EXPECT_EQ(SidebarLanding{}.project(carried, {0, 10}), SidebarDrop::project(carried, 0));
}

// A project's line stands half a gap above the next header, 90 - 3 = 87, or half a gap below the
// last body, 168 + 3 = 171. A gap past the end, such as 7, is held to the last one. A session's
// line stands on a row's top, or on the last row's bottom. Joins and transfers mark a session, so
// they have no line.
TEST(SidebarLandingTests, TheLineStandsHalfAGapOutsideTheGroupsOrAtTheLinesOfAGroup) {
    struct Case {
        int percent;
        SidebarDrop drop;
        std::optional<double> y;
    };
    // At 100 %: headers at 6 and 90, lines from 32 and 116, the last body ending at 168. At 150 %:
    // 9-point gaps, headers at 9 and 135, lines of 39 from 48 and 174, the last ending at 252.
    const Case cases[] = {
        {100, SidebarDrop::project(carried, 0), 3},
        {100, SidebarDrop::project(carried, 1), 87},
        {100, SidebarDrop::project(carried, 2), 171},
        {100, SidebarDrop::project(carried, 7), 171},
        {100, SidebarDrop::session(carried, id(101), 0), 32},
        {100, SidebarDrop::session(carried, id(101), 1), 58},
        {100, SidebarDrop::session(carried, id(102), 2), 168},
        {100, SidebarDrop::session(carried, id(103), 0), nowhere},
        {100, SidebarDrop::join(carried, id(1)), nowhere},
        {100, SidebarDrop::transfer(carried, id(2)), nowhere},
        {150, SidebarDrop::project(carried, 0), 4.5},
        {150, SidebarDrop::project(carried, 1), 130.5},
        {150, SidebarDrop::project(carried, 2), 256.5},
        {150, SidebarDrop::session(carried, id(102), 1), 213},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.percent << "% case " << (&c - cases));
        EXPECT_EQ(placed(InterfaceScale{c.percent}, {{2, false}, {2, false}}).boundary(c.drop), c.y);
    }
    // Without rows there is no top or bottom to put the line at, even for gap 0.
    SidebarLanding withAnEmptyGroup = placed(InterfaceScale{}, {{0, false}});
    EXPECT_EQ(withAnEmptyGroup.boundary(SidebarDrop::session(carried, id(101), 0)), nowhere);
    EXPECT_EQ(SidebarLanding{}.boundary(SidebarDrop::project(carried, 0)), nowhere);
}

} // namespace
