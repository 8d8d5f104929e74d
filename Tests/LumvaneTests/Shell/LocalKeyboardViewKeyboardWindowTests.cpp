// Keyboard views in a real window, typed on with xdotool as a person would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glibmm/spawn.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/LocalKeyboardView.h"
#include "Lumvane/Shell/SystemFocusRingView.h"
#include "Support/GtkLoop.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;

// A keyboard view that shows a box to click and look at.
class Stop : public LocalKeyboardView {
public:
    // The ring is worked out from the view's size when asked for, two pixels in from each edge:
    // 120 by 40 gives a ring of 116 by 36 at (2, 2).
    Stop() {
        set_size_request(120, 40);
        ring = [this] { return Rect(2, 2, get_width() - 4, get_height() - 4); };
    }
};

// Two focusable views and a bare focus ring stand in one row, and both views write their gains and
// losses to reports_ in the order told. Tests send keys through type() and compare that list with
// the window's focus.
class LocalKeyboardViewKeyboardWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::startGtk(); }

    void SetUp() override {
        first_.focusChanged = [this](bool gained) { reports_.push_back(std::string("first ") + (gained ? "in" : "out")); };
        second_.focusChanged = [this](bool gained) { reports_.push_back(std::string("second ") + (gained ? "in" : "out")); };
        row_.set_spacing(12);
        row_.set_margin(12);
        row_.append(first_);
        row_.append(second_);
        row_.append(ring_);
        ring_.set_size_request(120, 40);
        window_.set_child(row_);
        window_.present();
        // Focus is asked for once the views are mapped, so the tests start from a settled first
        // view.
        ASSERT_TRUE(testing::spinUntil([&] { return second_.get_mapped(); }));
        Glib::spawn_command_line_sync("xdotool mousemove 60 30");
        first_.grab_focus();
        // Comparing the whole list also shows that the gain was told once and that the second view
        // said nothing.
        ASSERT_TRUE(testing::spinUntil([&] { return reports_ == std::vector<std::string>{"first in"}; }));
    }

    void TearDown() override { window_.destroy(); }

    // Clearing first leaves just what these keys cause. The wait is a fixed time because some
    // tests expect no report, which gives no condition to wait for.
    void type(const std::string& keys) {
        reports_.clear();
        Glib::spawn_command_line_sync("xdotool key " + keys);
        testing::spinFor(300ms);
    }

    Gtk::Window window_;
    Gtk::Box row_;
    Stop first_;
    Stop second_;
    SystemFocusRingView ring_;
    std::vector<std::string> reports_;
};

TEST_F(LocalKeyboardViewKeyboardWindowTests, TabWalksTheFocusAndEachViewTellsItsGainAndLoss) {
    EXPECT_EQ(LocalKeyboardSurface::enclosing(window_.get_focus()), &first_);
    type("Tab");
    EXPECT_EQ(window_.get_focus(), &second_);
    EXPECT_EQ(reports_, (std::vector<std::string>{"second in", "first out"})) << "a loss is told once settled";
    // Taken while the second view has the focus, and skipped unless the variable names a folder.
    if (const char* folder = std::getenv("LUMVANE_SCREENSHOTS"))
        testing::screenshot(std::string(folder) + "/focus-ring.png");
    type("shift+Tab");
    EXPECT_EQ(window_.get_focus(), &first_);
    EXPECT_EQ(reports_, (std::vector<std::string>{"first in", "second out"}));
    // The ring stands in the same row as the views, yet takes neither pointer nor focus, so it is
    // no stop for Tab.
    EXPECT_FALSE(ring_.get_can_target());
    EXPECT_FALSE(ring_.get_focusable());
}

TEST_F(LocalKeyboardViewKeyboardWindowTests, TheOwnerIsOfferedEveryPressFirst) {
    std::vector<Modifiers> offered;
    // Returning true takes the press, so the focus walk never gets it; other keys return false and
    // go on.
    first_.pressed = [&](const LocalKeyboardView::Press& press) {
        // X reports Shift+Tab as ISO_Left_Tab, so testing for Tab alone would miss the way back.
        const bool tab = press.keyval == GDK_KEY_Tab || press.keyval == GDK_KEY_ISO_Left_Tab;
        if (tab)
            offered.push_back(press.held);
        return tab;
    };
    type("Tab shift+Tab");
    EXPECT_EQ(window_.get_focus(), &first_) << "a taken Tab walks nowhere";
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(offered, (std::vector<Modifiers>{Modifiers{}, Modifiers::shift}));
}

} // namespace
} // namespace lumvane
