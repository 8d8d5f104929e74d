// The list's lines under the real pointer (xdotool): clicks, detaching presses, drags from the
// line's own threshold, the header's click, double click and plus zone, the new-session press.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include <glibmm/spawn.h>
#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include "Lumvane/Sidebar/SidebarDragging.h"
#include "Lumvane/Sidebar/SidebarHeaderView.h"
#include "Lumvane/Sidebar/SidebarNewSessionLine.h"
#include "Lumvane/Sidebar/SidebarRowView.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "Support/GtkLoop.h"
#include "Support/ScreenPointer.h"
#include "Support/SidebarLineBuilders.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::id;
using lumvane::testing::single;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;

// The callbacks write one word each into events_, so a test can check what was called, how often
// and in which order. The pointer and keyboard are those of the screen, and their state outlasts a
// test.
class SidebarLinesPointerWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    void SetUp() override {
        header_ = std::make_unique<SidebarHeaderView>("Lumvane", Project::Icon::hammer, Project::Colour::blue,
                                                      id(101), 2, Keymap::standard()[Action::newSession]);
        row_ = std::make_unique<SidebarRowView>(single(1, "build"));
        newLine_ = std::make_unique<SidebarNewSessionLine>(Keymap::standard()[Action::newSession]);
        window_ = std::make_unique<Gtk::Window>();
        auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL);
        box->append(*header_);
        box->append(*row_);
        box->append(*newLine_);
        window_->set_child(*box);
        window_->set_default_size(298, 200);
        window_->present();
        // Screen points are worked out from the widgets' places, which are not known before the
        // first layout.
        ASSERT_TRUE(spinUntil([&] { return newLine_->get_width() > 0; }));
        xdotool("mousemove 250 180");
        // If the window does not become active, the test's body is skipped, but TearDown still
        // runs and releases the pointer.
        ASSERT_TRUE(spinUntil([&] { return window_->is_active(); }, 3s)) << "the window never became active";
        header_->onSelect = [&] { events_ += "select "; };
        header_->onToggle = [&] { events_ += "toggle "; };
        header_->onOpen = [&] { events_ += "open "; };
        header_->onNewSession = [&] { events_ += "new "; };
        row_->onPress = [&] { events_ += "choose "; };
        row_->onCommandPress = [&] { events_ += "detach "; };
        newLine_->onPress = [&] { events_ += "start "; };
    }

    // A test that stops at a failed ASSERT can leave the button or a modifier held down, and the
    // next test would then start in the middle of a press.
    void TearDown() override {
        xdotool("keyup super ctrl shift");
        xdotool("mouseup 1");
        xdotool("mousemove 250 190");
        window_->destroy();
        window_.reset();
    }

    static void xdotool(const std::string& arguments) { testing::xdotool(arguments); }
    std::string onScreen(Gtk::Widget& view, double x, double y) { return testing::onScreen(*window_, view, x, y); }

    // Waits for the wanted words, then listens 150 ms longer, so a callback that comes once too
    // often also fails. The record is emptied at the end, and the next call sees new events alone.
    void waitFor(const std::string& wanted) {
        EXPECT_TRUE(spinUntil([&] { return events_ == wanted; }, 2s)) << "saw \"" << events_ << "\"";
        spinFor(150ms);
        EXPECT_EQ(events_, wanted);
        events_.clear();
    }

    std::unique_ptr<Gtk::Window> window_;
    std::unique_ptr<SidebarHeaderView> header_;
    std::unique_ptr<SidebarRowView> row_;
    std::unique_ptr<SidebarNewSessionLine> newLine_;
    std::string events_;
};

TEST_F(SidebarLinesPointerWindowTests, ARowChoosesOnReleaseUntilThePressMovesThreePoints) {
    xdotool("mousemove " + onScreen(*row_, 100, 13));
    spinFor(100ms);
    xdotool("click 1");
    waitFor("choose ");

    // 2.83 points away is still a click.
    xdotool("mousedown 1");
    // The pauses let the window handle the press before the movement arrives.
    spinFor(50ms);
    // Two points across and two down: the distance is the square root of 8, and it is the straight
    // distance that counts, not the sum of 4.
    xdotool("mousemove " + onScreen(*row_, 102, 15));
    spinFor(50ms);
    xdotool("mouseup 1");
    waitFor("choose ");
    EXPECT_FALSE(row_->isBeingCarried());

    // 3 points away the line is carried, dimmed, and chosen when the drag ends nowhere.
    xdotool("mousemove " + onScreen(*row_, 100, 13));
    spinFor(50ms);
    xdotool("mousedown 1");
    spinFor(50ms);
    // Exactly 3 points, so the threshold itself already starts the drag.
    xdotool("mousemove " + onScreen(*row_, 103, 13));
    ASSERT_TRUE(spinUntil([&] { return row_->isBeingCarried(); }, 2s));
    EXPECT_NEAR(row_->get_opacity(), 0.45, 0.01);
    // Neither the press nor the start of the drag chooses the line; that waits for the drag's end.
    EXPECT_EQ(events_, "");
    xdotool("mousemove " + onScreen(*row_, 150, 60));
    spinFor(50ms);
    xdotool("mouseup 1");
    ASSERT_TRUE(spinUntil([&] { return !row_->isBeingCarried(); }, 3s));
    EXPECT_DOUBLE_EQ(row_->get_opacity(), 1.0);
    waitFor("choose ");
    EXPECT_FALSE(SidebarDragging::aRefusalIsStanding());
}

// There is no lane in this window, so the test sets the mark that the lane sets when a join is
// taken. It has to be there before the release, because the row looks at it when the drag ends.
TEST_F(SidebarLinesPointerWindowTests, ADragEndingInAJoinChoosesNothing) {
    xdotool("mousemove " + onScreen(*row_, 100, 13));
    spinFor(50ms);
    xdotool("mousedown 1");
    spinFor(50ms);
    xdotool("mousemove " + onScreen(*row_, 100, 20));
    ASSERT_TRUE(spinUntil([&] { return row_->isBeingCarried(); }, 2s));
    row_->joinWasAccepted = true;
    xdotool("mouseup 1");
    ASSERT_TRUE(spinUntil([&] { return !row_->isBeingCarried(); }, 3s));
    // A choice made late would arrive in this time. Waiting for an empty record would succeed at
    // once and prove nothing.
    spinFor(150ms);
    EXPECT_EQ(events_, "");
}

TEST_F(SidebarLinesPointerWindowTests, SuperAndControlShiftClicksDetachWithoutChoosing) {
    xdotool("mousemove " + onScreen(*row_, 100, 13));
    spinFor(100ms);
    for (const std::string keys : {"super", "ctrl+shift"}) {
        SCOPED_TRACE(keys);
        xdotool("keydown " + keys);
        spinFor(50ms);
        xdotool("click 1");
        spinFor(50ms);
        // The keys are released before the check, so the next combination does not start with
        // these still held.
        xdotool("keyup " + keys);
        waitFor("detach ");
    }
}

TEST_F(SidebarLinesPointerWindowTests, AHeaderClickSelectsAndTogglesAndADoubleClickOnTheNameOpens) {
    const Rect name = ManualLayout::frameOf(header_->name());
    xdotool("mousemove " + onScreen(*header_, name.x + 4, 13));
    ASSERT_TRUE(spinUntil([&] { return header_->isHovered(); }, 2s));
    // Hovered, the plus shows.
    EXPECT_EQ(header_->glyphTargets(), (std::vector<double>{1, 0, 0, 0}));
    // The targets change as soon as the header is hovered, while the opacity may take some time to
    // reach them.
    ASSERT_TRUE(spinUntil([&] { return header_->plus().get_opacity() == 1; }, 2s));
    xdotool("click 1");
    waitFor("select toggle ");
    // Long enough that the next click is not counted together with this one as a double click.
    spinFor(600ms);
    // The first click acts without waiting to see whether a second follows. A double click
    // therefore toggles twice, which leaves the fold as it was, and then opens.
    xdotool("click --repeat 2 --delay 80 1");
    waitFor("select toggle select toggle open ");

    // A double click beside the name only toggles twice.
    spinFor(600ms);
    const double beside = name.maxX() + 4;
    // The point must lie between the name and the plus zone, as a press inside the zone would
    // start a session instead.
    ASSERT_LT(beside, header_->plusZone());
    xdotool("mousemove " + onScreen(*header_, beside, 13));
    spinFor(50ms);
    xdotool("click --repeat 2 --delay 80 1");
    waitFor("select toggle select toggle ");
}

TEST_F(SidebarLinesPointerWindowTests, APressOnThePlusZoneStartsASessionAtOnce) {
    xdotool("mousemove " + onScreen(*header_, header_->plusZone() + 1, 2));
    spinFor(100ms);
    xdotool("mousedown 1");
    // The button is still down here, so the session is started by the press. The release then adds
    // neither a select nor a toggle.
    waitFor("new ");
    xdotool("mouseup 1");
    spinFor(150ms);
    EXPECT_EQ(events_, "");
}

TEST_F(SidebarLinesPointerWindowTests, TheNewSessionLineActsOnThePress) {
    xdotool("mousemove " + onScreen(*newLine_, 100, 13));
    spinFor(100ms);
    xdotool("mousedown 1");
    waitFor("start ");
    // The release comes over another line. That row saw no press of its own, so it must not take
    // the release for a click and choose itself.
    xdotool("mousemove " + onScreen(*row_, 100, 13));
    xdotool("mouseup 1");
    spinFor(150ms);
    EXPECT_EQ(events_, "");
}

} // namespace
} // namespace lumvane
