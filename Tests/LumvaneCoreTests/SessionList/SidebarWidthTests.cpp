/*
 * Follows the width of a sidebar through its three sources: the divider's reports, a typed edit
 * and the program's own moves. The object keeps the current width apart from the last one written,
 * and a report counts only between `takesHold` and `theHandLetGo`, with no program move under way.
 * Widths are held between 180 and 400, and 298 stands in for a missing or non-finite one.
 */
#include "LumvaneCore/SessionList/SidebarWidth.h"

#include <gtest/gtest.h>

#include "Support/NonFiniteLengths.h"

using namespace lumvane;

namespace {
using lumvane::testing::notANumber;
using lumvane::testing::infinity;
} // namespace

TEST(SidebarWidthTests, OpensAtTheRememberedWidthWithinTheRange) {
    struct Case {
        const char* name;
        std::optional<double> remembered;
        double width;
    };
    const Case cases[] = {
        {"none", std::nullopt, 298}, {"too narrow", 120, 180}, {"the narrowest", 180, 180},
        {"inside", 250.5, 250.5},    {"the widest", 400, 400}, {"too wide", 500, 400},
        {"not a number", notANumber, 298}, {"infinite", infinity, 298}, {"minus infinity", -infinity, 298},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SidebarWidth width(c.remembered);
        EXPECT_EQ(width.current(), c.width);
        EXPECT_EQ(width.written(), c.width);
        EXPECT_FALSE(width.isMoving());
    }
}

TEST(SidebarWidthTests, FollowsTheDividerOnlyWhileTheHandIsOnItAndTheProgramIsNotMovingIt) {
    SidebarWidth width(std::nullopt);
    width.reports(250);
    EXPECT_EQ(width.current(), 298);

    width.takesHold();
    width.reports(250);
    EXPECT_EQ(width.current(), 250);
    width.reports(notANumber);
    width.reports(infinity);
    EXPECT_EQ(width.current(), 250);
    width.reports(90);
    EXPECT_EQ(width.current(), 180);

    // Moves nest: after two of them one `settles` still leaves the divider moving, so 310 is
    // ignored although the hand has held on since before.
    width.moves();
    width.moves();
    width.reports(300);
    width.settles();
    EXPECT_TRUE(width.isMoving());
    width.reports(310);
    EXPECT_EQ(width.current(), 180);
    width.settles();
    // One settle too many must not be counted, or the next move would only bring the count back to
    // zero and look finished.
    width.settles();
    EXPECT_FALSE(width.isMoving());
    // One more move after settling too often is under way again at once.
    width.moves();
    EXPECT_TRUE(width.isMoving());
}

TEST(SidebarWidthTests, RemembersOnlyANewWidthWhenTheHandLetsGo) {
    SidebarWidth width(std::nullopt);
    width.takesHold();
    width.reports(250);
    EXPECT_EQ(width.theHandLetGo(false), 250.0);
    EXPECT_EQ(width.written(), 250);
    width.takesHold();
    width.reports(250);
    EXPECT_EQ(width.theHandLetGo(false), std::nullopt);

    // A drag that shuts the column goes back to the width last remembered.
    width.takesHold();
    width.reports(330);
    EXPECT_EQ(width.theHandLetGo(true), std::nullopt);
    EXPECT_EQ(width.current(), 250);
    // The hand is off: reports are ignored again.
    width.reports(330);
    EXPECT_EQ(width.current(), 250);
}

TEST(SidebarWidthTests, RemembersACommittedEditOnlyWhenNothingElseMovesTheDivider) {
    SidebarWidth width(250);
    // The answer is the width to save, after clamping: 401 gives 400, and 400 again gives nothing.
    EXPECT_EQ(width.choose(401), 400.0);
    EXPECT_EQ(width.choose(400), std::nullopt);
    EXPECT_EQ(width.choose(notANumber), std::nullopt);
    EXPECT_EQ(width.current(), 400);

    width.moves();
    // A refused edit is dropped, not kept for later: the width is still 400 once the move has
    // settled.
    EXPECT_EQ(width.choose(200), std::nullopt);
    width.settles();
    width.takesHold();
    EXPECT_EQ(width.choose(200), std::nullopt);
    EXPECT_EQ(width.current(), 400);
    (void)width.theHandLetGo(false);
    EXPECT_EQ(width.choose(200), 200.0);
    EXPECT_EQ(width, SidebarWidth(200));
}
