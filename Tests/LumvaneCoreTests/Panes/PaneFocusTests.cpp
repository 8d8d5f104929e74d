/*
 * Checks two rules for mouse presses on panes: which button events are kept from the terminal, and
 * when a click must first select its pane. A press that selects is consumed, and the click state
 * remembers its button until the release so that the drags and release in between are consumed
 * too. Whether selection is needed depends on the tree, the list and the keyboard together.
 */
#include "LumvaneCore/Panes/PaneFocus.h"

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"

using namespace lumvane;
using namespace lumvane::testing;

namespace {
constexpr int leftButton = 0;
constexpr int rightButton = 1;
} // namespace

TEST(PaneFocusTests, AFocusingPressHidesItsDragsAndReleaseFromTheTerminal) {
    PaneFocus::Click click;
    EXPECT_TRUE(click.down(leftButton, true));
    EXPECT_TRUE(click.drag(leftButton));
    // Another button pressed meanwhile, not selecting, goes through.
    EXPECT_FALSE(click.down(rightButton, false));
    // Buttons are tracked separately, so the held left button does not swallow the events of the
    // right one.
    EXPECT_FALSE(click.drag(rightButton));
    EXPECT_FALSE(click.up(rightButton));
    EXPECT_TRUE(click.up(leftButton));
    // The release must forget the button, or the next plain press would lose its drags and
    // release.
    EXPECT_TRUE(click.buttons.empty());

    // After the release, a plain press of the same button reaches the terminal.
    EXPECT_FALSE(click.down(leftButton, false));
    EXPECT_FALSE(click.drag(leftButton));
    EXPECT_FALSE(click.up(leftButton));
}

TEST(PaneFocusTests, AReleaseOfAButtonNeverPressedIsNotConsumed) {
    PaneFocus::Click click;
    EXPECT_FALSE(click.up(leftButton));
    // A release without a press leaves the state as new.
    EXPECT_EQ(click, PaneFocus::Click());
}

TEST(PaneFocusTests, AClickNeedsSelectionUnlessTreeListAndKeyboardAllStandOnThePane) {
    const Uuid session = id(1);
    const Uuid other = id(2);
    struct Case {
        const char* name;
        // The pane the tree remembers and the entry the list stands on may each be absent, which
        // counts as standing elsewhere.
        std::optional<Uuid> remembered;
        std::optional<SidebarSelection> standing;
        bool hasKeys;
        bool needs;
    };
    const Case cases[] = {
        {"all on it", session, SidebarSelection::session(session), true, false},
        {"the keyboard elsewhere", session, SidebarSelection::session(session), false, true},
        {"the tree remembers another pane", other, SidebarSelection::session(session), true, true},
        {"the tree remembers none", std::nullopt, SidebarSelection::session(session), true, true},
        {"the list stands on another session", session, SidebarSelection::session(other), true, true},
        {"the list stands on a project of that id", session, SidebarSelection::project(session), true, true},
        {"the list has no selection", session, std::nullopt, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list entry must match in kind as well as id: a project with the session's id still
        // needs a selection.
        EXPECT_EQ(PaneFocus::needsSelection(session, c.remembered, c.standing, c.hasKeys), c.needs);
    }
}
