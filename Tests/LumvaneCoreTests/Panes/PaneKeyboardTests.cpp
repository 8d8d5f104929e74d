/*
 * Checks that the keyboard goes to the terminal where there is one, and otherwise to the empty
 * pane.
 */
#include "LumvaneCore/Panes/PaneKeyboard.h"

#include <gtest/gtest.h>

using namespace lumvane;

TEST(PaneKeyboardTests, APaneWithoutTerminalGivesTheKeyboardToItsEmptyPaneView) {
    EXPECT_EQ(paneKeyboard(true), PaneKeyboard::terminal);
    EXPECT_EQ(paneKeyboard(false), PaneKeyboard::emptyPane);
}
