/*
 * Checks that an open question about splitting a pane is answered with the chosen kind only if the
 * split can still be made in the same place. Each case pairs a choice, fixed to a pane, a
 * direction and a host, with the place at the moment of confirming. `confirm` reads the row and
 * its measured frames from that place, so a changed host, a missing pane or too little room gives
 * no kind. Cancelling turns the answer off for good while the rest of the choice stays readable.
 */
#include "LumvaneCore/Panes/BesideChoice.h"

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;
using Direction = PaneTree::Direction;
using Host = BesideChoice::Host;
using Place = TreeAct::Place;

namespace {

constexpr Size cell{8, 16}; // a pane needs at least 160 by 96 points
const auto lineOf1 = SessionList::Line::ID::joined(id(40));

// Panes 1 (wide) and 2 (narrow) side by side, the focus on 2: only 1 has room to split right.
TreeAct::Context row(Rect room = {0, 0, 600, 400}, double fraction = 0.7) {
    PaneTree tree(id(40), right(fraction, pane(1), pane(2)), id(2));
    // The frames are measured from the tree before it is moved into the result, so the two agree.
    // Moving first would leave nothing to measure.
    PaneFrames frames(tree, room, cell, PaneFrames::Chrome::zero(), 1);
    return {.tree = std::move(tree), .frames = std::move(frames)};
}

// The choice starts on the terminal kind and is then switched to codex, so a confirmed codex
// proves that the later pick is used and not the starting one.
BesideChoice chosen(Uuid pane, Direction direction, Host host) {
    BesideChoice choice(pane, lineOf1, direction, host, SessionKind::terminal);
    EXPECT_TRUE(choice.choice.choose(SessionKind::codex));
    return choice;
}

TEST(BesideChoiceTests, ConfirmsTheChosenKindWhileTheSplitCanStillBeMade) {
    struct Case {
        const char* name;
        BesideChoice choice;
        Place place;
        std::optional<SessionKind> kind;
    };
    // A split halves the pane. With 600 points at 0.7 the panes are about 420 and 180 wide: half
    // of 420 is 210, above 160, but half of 180 is 90. Splitting down halves the height of 400 to
    // 200, above 96, but the width must still reach 160, which 330 at 0.5 gives with about 165.
    const Case cases[] = {
        {"in the main window", chosen(id(1), Direction::right, Host::main()), Place::main(row()), SessionKind::codex},
        {"in its session window", chosen(id(1), Direction::down, Host::window(3)), Place::sessionWindow(3, row()),
         SessionKind::codex},
        // The row's focus is on 2, which has no room to the right; the question is about 1.
        {"the focus elsewhere", chosen(id(1), Direction::right, Host::main()), Place::main(row()), SessionKind::codex},
        {"the narrow pane", chosen(id(2), Direction::right, Host::main()), Place::main(row()), std::nullopt},
        {"the narrow pane, down", chosen(id(2), Direction::down, Host::main()), Place::main(row()),
         SessionKind::codex},
        {"the room shrank", chosen(id(1), Direction::right, Host::main()), Place::main(row({0, 0, 300, 400}, 0.5)),
         std::nullopt},
        {"the room shrank, down", chosen(id(1), Direction::down, Host::main()),
         Place::main(row({0, 0, 330, 400}, 0.5)), SessionKind::codex},
        {"the pane left the row", chosen(id(5), Direction::right, Host::main()), Place::main(row()), std::nullopt},
        {"made for the main window", chosen(id(1), Direction::right, Host::main()), Place::sessionWindow(3, row()),
         std::nullopt},
        {"made for another window", chosen(id(1), Direction::right, Host::window(3)), Place::sessionWindow(4, row()),
         std::nullopt},
        {"its window became the main one", chosen(id(1), Direction::right, Host::window(3)), Place::main(row()),
         std::nullopt},
        {"nothing", chosen(id(1), Direction::right, Host::main()), Place::nothing(), std::nullopt},
        {"a closed window", chosen(id(1), Direction::right, Host::window(3)), Place::closedWindow(), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.choice.confirm(c.place), c.kind);
    }
}

TEST(BesideChoiceTests, ACancelledChoiceConfirmsNothingAnywhere) {
    auto choice = chosen(id(1), Direction::right, Host::main());
    EXPECT_FALSE(choice.isCancelled());
    // This copy is taken before cancelling, to show that being cancelled counts in equality.
    const auto before = choice;
    choice.cancel();
    EXPECT_TRUE(choice.isCancelled());
    EXPECT_NE(choice, before);
    for (const auto& place : {Place::main(row()), Place::sessionWindow(3, row()), Place::nothing()}) {
        EXPECT_EQ(choice.confirm(place), std::nullopt);
    }
    EXPECT_EQ(choice.pane(), id(1));
    EXPECT_EQ(choice.line(), lineOf1);
    EXPECT_EQ(choice.direction(), Direction::right);
    EXPECT_EQ(choice.host(), Host::main());
}

} // namespace
