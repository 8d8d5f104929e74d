// The pane strips' split buttons in the running program's delegate, on a temporary home, with the
// real pointer on the display. They run alone: the command acts where the active window is.

#include <gtest/gtest.h>

#include <string>

#include "Lumvane/Windows/PaneSplitButton.h"
#include "Support/ScreenPointer.h"
#include "Support/TwoProjectsHome.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;

class PaneButtonsFocusWindowTests : public TwoProjectsHome {
protected:
    static PaneSplitButton* splitDown(AppDelegate& delegate) {
        for (PaneSplitButton* button : widgetsOfType<PaneSplitButton>(*delegate.window()->pane().joined()))
            if (button->direction == PaneTree::Direction::down && button->is_drawable())
                return button;
        return nullptr;
    }
    static std::string tooltip(const PaneSplitButton& button) {
        const auto text = button.get_tooltip_text();
        return text.empty() ? std::string() : std::string(text);
    }
};

// While the list holds the keyboard a command is taken for the line its focus rests on, so a pane's
// split button, met by the pointer, says how to choose a session first and a press on it splits
// nothing; with the keyboard back in the terminal it offers its split again.
TEST_F(PaneButtonsFocusWindowTests, WhileTheListHoldsTheKeyboardASplitButtonAsksForASessionFirst) {
    store({terminal(1, app())});
    run([&](AppDelegate& delegate) {
        auto& window = *delegate.window();
        PaneSplitButton* down = splitDown(delegate);
        ASSERT_NE(down, nullptr);
        const auto hover = [&] {
            xdotool("mousemove 0 0");
            xdotool("mousemove " + onScreen(window, *down, down->get_width() / 2.0, down->get_height() / 2.0));
        };
        hover();
        ASSERT_TRUE(spinUntil([&] { return down->available(); }));

        ASSERT_EQ(perform(delegate, Action::focusSessionList), Performed::done);
        ASSERT_TRUE(spinUntil([&] { return window.sidebar().keyboardFocus().has_value(); }));
        hover();
        EXPECT_TRUE(spinUntil([&] { return !down->available(); }));
        EXPECT_NE(tooltip(*down).find("Press Return to choose a session first."), std::string::npos) << tooltip(*down);
        xdotool("click 1");
        spinFor(std::chrono::milliseconds(300));
        EXPECT_EQ(delegate.model().sessions().size(), 1u);
        EXPECT_TRUE(delegate.model().joined().trees.empty());

        window.split().focusTheTerminal();
        ASSERT_TRUE(spinUntil([&] { return !window.sidebar().keyboardFocus().has_value(); }));
        hover();
        EXPECT_TRUE(spinUntil([&] { return down->available(); }));
        EXPECT_EQ(tooltip(*down).find("Press Return"), std::string::npos) << tooltip(*down);
    });
}

} // namespace
} // namespace lumvane
