// Divider editing when the joined view's window goes to the background, with real windows taking
// the keyboard from each other (these tests run alone: the active window is the display's).

#include <gtest/gtest.h>

#include <gtkmm/window.h>

#include "Support/GtkLoop.h"
#include "Support/JoinedPaneFixture.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;

class JoinedPaneViewFocusWindowTests : public JoinedPaneFixture {};

// Keyboard editing of the dividers ends, without a commit, each time the window stops being the
// active one; coming back does not start it again.
TEST_F(JoinedPaneViewFocusWindowTests, DividerEditingEndsWhenTheWindowLosesTheKeyboard) {
    showAndSettle(threePanes());
    Gtk::Window other;
    other.set_default_size(200, 100);
    const auto activate = [](Gtk::Window& window) {
        window.present();
        return spinUntil([&] { return window.is_active(); });
    };
    const auto fractions = view_->tree()->root;
    for (int time = 0; time < 2; ++time) {
        SCOPED_TRACE(time);
        ASSERT_TRUE(activate(*window_));
        view_->adjustDividers(id(1));
        ASSERT_TRUE(view_->editing().has_value());
        ASSERT_TRUE(activate(other));
        EXPECT_TRUE(spinUntil([&] { return !view_->editing().has_value(); }));
        EXPECT_EQ(view_->tree()->root, fractions) << "nothing was committed";
        ASSERT_TRUE(activate(*window_));
        EXPECT_FALSE(view_->editing().has_value());
    }
}

} // namespace
} // namespace lumvane
