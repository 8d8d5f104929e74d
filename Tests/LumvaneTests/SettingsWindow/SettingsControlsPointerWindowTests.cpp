// The settings controls under the real pointer (xdotool), in a real window at the screen's origin,
// with an owner that applies their reports as the settings window would.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Support/GtkLoop.h"
#include "Support/ScreenPointer.h"
#include "Support/SettingsControlGallery.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::SettingsControlGallery;
using lumvane::testing::xdotool;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;
using Reports = std::vector<std::string>;

// Drives one gallery of controls per test with the machine's one real pointer, so the pixel
// positions in the tests hold only at the interface size that SetUp puts in place.
class SettingsControlsPointerWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    void SetUp() override {
        // The interface size is shared by the whole process, so it is put back to the default
        // before the gallery is built. The tests count on that size: list rows are 26 pixels high.
        InterfaceSize::shared().set(InterfaceScale{});
        // The odd width leaves 301 pixels between the 4 pixel margins, which five cells can't
        // share evenly. That puts the cell edges on fractions for the cell edge test.
        gallery_ = std::make_unique<SettingsControlGallery>(309);
        // A taller frame than its rows need, so there is list below the last row.
        gallery_->list.set_size_request(-1, 120);
        window_ = std::make_unique<Gtk::Window>();
        window_->set_default_size(500, 500);
        window_->set_child(gallery_->column);
        window_->present();
        // A widget has no size until the window's first layout, and its place on screen means
        // nothing before then.
        ASSERT_TRUE(spinUntil([&] { return gallery_->toggle.get_width() > 0; }));
        // Parks the pointer inside the window but clear of the controls, so each test starts with
        // nothing under it.
        xdotool("mousemove 450 450");
        ASSERT_TRUE(spinUntil([&] { return window_->is_active(); }, 3s)) << "the window never became active";
    }

    void TearDown() override {
        // The button is let go here too, because a test that stops between its mousedown and
        // mouseup would leave it held for the next one. The window goes before the gallery, which
        // owns the column shown in it.
        xdotool("mouseup 1 mousemove 450 450");
        window_->destroy();
        window_.reset();
        gallery_.reset();
    }

    std::string screen(Gtk::Widget& view, Point at) { return lumvane::testing::onScreen(*window_, view, at.x, at.y); }

    // Gives what a single click at a point of the view reported. Older reports are dropped first.
    // The wait is a fixed time and not a condition, because many callers expect no report, and
    // there is nothing to wait for then.
    Reports click(Gtk::Widget& view, Point at) {
        gallery_->reports.clear();
        xdotool("mousemove " + screen(view, at) + " click 1");
        spinFor(150ms);
        return gallery_->takeReports();
    }

    std::unique_ptr<SettingsControlGallery> gallery_;
    std::unique_ptr<Gtk::Window> window_;
};

TEST_F(SettingsControlsPointerWindowTests, TheListReportsTheRowUnderThePressAndNothingBelowTheRows) {
    auto& list = gallery_->list;
    EXPECT_EQ(list.get_height(), 120);
    // Rows are 26 pixels high, so the third covers y 52 up to but not including 78: 77 is its last
    // pixel and 78 the first one below the rows. The list itself runs on to 120.
    struct Case { double y; Reports reports; };
    const Case cases[] = {{30, {"section Notifications"}},
                          {77, {"section Updates"}},
                          {78, {}},
                          {110, {}},
                          {77, {"section Updates"}}}; // the shown section again
    for (const auto& c : cases)
        EXPECT_EQ(click(list, {60, c.y}), c.reports) << c.y;
    EXPECT_EQ(window_->get_focus(), &list) << "a press focuses the stop";
    EXPECT_EQ(list.section(), SettingsWalk::Section::updates);
}

TEST_F(SettingsControlsPointerWindowTests, WellsReportTheHeldSizeAndTheSizeBetweenThemNothing) {
    auto& stepper = gallery_->stepper;
    // 9 is the smallest size. A press on the minus well there still reports, with the size held at
    // 9, and the second press shows that any part of the well will do.
    stepper.show(TerminalTextSize(9));
    EXPECT_EQ(click(stepper, {9, 17}), Reports{"size 9"}) << "at the limit, the shown size";
    EXPECT_EQ(click(stepper, {28, 28}), Reports{"size 9"});
    EXPECT_EQ(click(stepper, {61, 17}), Reports{}) << "between the wells";
    EXPECT_EQ(click(stepper, {2, 17}), Reports{}) << "in the margin";
    EXPECT_EQ(click(stepper, {100, 17}), Reports{"size 10"});
    // The same at the upper end: plus at 28 reports 28 again. The owner applies that, so the minus
    // press that follows counts down from 28 to 27.
    stepper.show(TerminalTextSize(28));
    EXPECT_EQ(click(stepper, {100, 17}), Reports{"size 28"});
    EXPECT_EQ(click(stepper, {9, 17}), Reports{"size 27"});
}

TEST_F(SettingsControlsPointerWindowTests, ACellEdgeBelongsToTheRightHandCellAndTheMarginToNone) {
    auto& scale = gallery_->scale;
    ASSERT_EQ(scale.get_width(), 309);
    struct Case { double x; Reports reports; };
    // Each cell is 301 / 5 = 60.2 wide. The first edge is at 4 + 60.2 = 64.2 and the third at 4 +
    // 180.6 = 184.6, and the reports place them on the whole pixels 64 and 185. A press on such a
    // pixel goes to the cell on its right.
    const Case cases[] = {{63, {"scale 90"}}, {64, {"scale 100"}}, {185, {"scale 125"}}, {184, {"scale 110"}},
                          {2, {}},            {306, {}},           {100, {"scale 100"}}}; // the chosen step again
    for (const auto& c : cases)
        EXPECT_EQ(click(scale, {c.x, 17}), c.reports) << c.x;
    EXPECT_EQ(click(scale, {150, 2}), Reports{}) << "above the cells";
}

TEST_F(SettingsControlsPointerWindowTests, AButtonActsOnThePressAnywhereInItsBoundsUnlessUnavailable) {
    auto& button = gallery_->button;
    EXPECT_EQ(click(button, {button.get_width() / 2.0, 17}), Reports{}) << "a new button is unavailable";
    EXPECT_NE(window_->get_focus(), &button) << "and takes no focus";
    button.setAvailable(true);
    // Press and release are sent apart, so that a report seen before the mouseup can only come
    // from the press.
    xdotool("mousemove " + screen(button, {1, 1}) + " mousedown 1");
    spinFor(150ms);
    EXPECT_EQ(gallery_->takeReports(), Reports{"reset"}) << "on the press, in the margin";
    EXPECT_EQ(window_->get_focus(), &button);
    xdotool("mouseup 1");
    spinFor(100ms);
    EXPECT_TRUE(gallery_->takeReports().empty()) << "the release does nothing";
}

TEST_F(SettingsControlsPointerWindowTests, ASwitchReportsTheFlippedStateAndARefusalFlipsItBack) {
    auto& toggle = gallery_->toggle;
    const Point middle{toggle.get_width() / 2.0, toggle.get_height() / 2.0};
    EXPECT_EQ(click(toggle, middle), Reports{}) << "unavailable";
    EXPECT_FALSE(toggle.control().get_active());
    toggle.setAvailable(true);
    EXPECT_EQ(click(toggle, middle), Reports{"switch on"});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(toggle.control().get_active());
    // From here the owner turns the change down. The switch has already reported the flipped state
    // by then, so it must go back to on both in its own value and in the GTK switch it shows.
    gallery_->refuseSwitch = true;
    EXPECT_EQ(click(toggle, middle), Reports{"switch off"});
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(toggle.control().get_active()) << "the refused change is undone on screen";
    EXPECT_EQ(click(toggle, {1, 1}), Reports{}) << "the margin is no switch";
}

} // namespace
} // namespace lumvane
