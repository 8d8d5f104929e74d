// The floating session list of a real main window under the real pointer (xdotool): it comes in
// when the pointer rests at the window's left edge, goes when the pointer wanders off to the right
// or presses the panes, and holds while a button, a menu or a full-screen change holds it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include <gtkmm/gestureclick.h>
#include <gtkmm/settings.h>

#include "Lumvane/Shell/MenuHub.h"
#include "Lumvane/Windows/MainWindow.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "Support/GtkLoop.h"
#include "Support/MainWindowLaunch.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/ScreenPointer.h"
#include "Support/WidgetTree.h"
#include "Support/WindowButtons.h"

// Last: Xlib's macros would break the C++ headers.
#include <gdk/x11/gdkx.h>

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Stage = SidebarFloat::Stage;
using lumvane::testing::id;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;
using lumvane::testing::xdotool;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class SidebarFloatHostPointerWindowTests : public lumvane::testing::MainWindowLaunch {
    // The window buttons all stand at the leading edge, where they ride with the list.
    lumvane::testing::DesktopButtonLayout leadingButtons_{"close,minimize,maximize:"};

protected:
    void TearDown() override {
        setAnimations(true);
        xdotool("mousemove 1270 790");
        MainWindowLaunch::TearDown();
    }

    // A window over three sessions with its column collapsed, active under the pointer.
    MainWindow& open() {
        home_.project("app");
        home_.sessions({{1, "app"}, {2, "app"}, {3, "app"}}, id(1));
        MainWindow& window = launch();
        moveTo(600);
        EXPECT_TRUE(spinUntil([&] { return window.is_active() && window.pane().joined() != nullptr; }, 5s));
        EXPECT_TRUE(window.split().isCollapsed());
        // A window that became active waits for the pointer to be seen outside the strip.
        seeThePointerOffTheStrip(610);
        return window;
    }

    SidebarFloatHost& host() { return window_->split().floatHost(); }
    const Stage& stage() { return host().machine().stage(); }
    WindowBackdrop& backdrop() { return *WindowBackdrop::of(window_.get()); }
    void moveTo(double x, double y = 300) { xdotool("mousemove " + testing::onScreen(*window_, *window_, x, y)); }
    static void setAnimations(bool on) { Gtk::Settings::get_default()->property_gtk_enable_animations() = on; }
    static void screenshot(const std::string& name) {
        if (const char* folder = std::getenv("LUMVANE_SCREENSHOTS"))
            static_cast<void>(std::system(("import -window root " + std::string(folder) + "/" + name + ".png").c_str()));
    }

    // The window sees the pointer off the strip, which lets it bring the list. A slow loop may take
    // a move and the next one as one, so the next waits until this one is seen.
    void seeThePointerOffTheStrip(double x) {
        moveTo(x);
        EXPECT_TRUE(spinUntil([&] { return host().machine().armed(); }, 3s));
    }

    // Rests the pointer at the edge until the list is in and settled.
    void bringIn() {
        if (host().isIn())
            return;
        seeThePointerOffTheStrip(600);
        moveTo(1);
        ASSERT_TRUE(spinUntil([&] { return host().isIn() && host().x() == SidebarFloatHost::inset; }, 5s));
        ASSERT_EQ(stage(), Stage::here());
    }
    // Far enough right of the list's right edge for it to leave.
    double beyondTheAllowance() { return host().rightEdge() + SidebarFloat::allowance + 20; }
};

// Resting in the strip for the dwell brings the list in over 0.2 s with the window buttons riding
// on it; leaving the strip sooner brings nothing.
TEST_F(SidebarFloatHostPointerWindowTests, RestingAtTheLeftEdgeBringsTheListIn) {
    MainWindow& window = open();
    auto& buttons = backdrop().buttons();
    EXPECT_FALSE(buttons.get_visible());

    const auto rested = Clock::now();
    moveTo(1);
    ASSERT_TRUE(spinUntil([&] { return stage() != Stage::away(); }, 2s));
    moveTo(200);
    const double away = secondsSince(rested);
    spinFor(400ms);
    if (away < SidebarFloat::dwell) {
        EXPECT_FALSE(host().isIn()) << "left the strip after " << away << " s";
    }
    EXPECT_EQ(stage(), Stage::away());

    moveTo(1);
    const auto restedAgain = Clock::now();
    ASSERT_TRUE(spinUntil([&] { return host().isIn(); }, 5s));
    const double dwelled = secondsSince(restedAgain);
    EXPECT_GE(dwelled, SidebarFloat::dwell);
    EXPECT_TRUE(buttons.get_visible());
    EXPECT_TRUE(window.sidebar().refresh().agesRun());
    ASSERT_TRUE(spinUntil([&] { return host().x() > -host().width() + 20 && host().x() < -40; }, 2s));
    EXPECT_LT(backdrop().buttonsOffset, 0);
    screenshot("float-arriving");
    ASSERT_TRUE(spinUntil([&] { return host().x() == SidebarFloatHost::inset; }, 3s));
    EXPECT_GE(secondsSince(restedAgain) - dwelled, SidebarFloat::arriving * 0.9);
    EXPECT_EQ(backdrop().buttonsOffset, 0);
    spinFor(100ms);
    screenshot("float-in");

    // The panel stands 3 points inside the window at the column's width and is the list's home.
    const Rect frame = ManualLayout::frameOf(host().view());
    EXPECT_EQ(frame, Rect(3, 3, 298, window.get_height() - 6));
    EXPECT_EQ(window.sidebar().ground().get_parent(), &host().view().clip());
    EXPECT_EQ(window.pane().joined()->coveredByTheList(), frame);
}

// Past the right edge and the allowance the list leaves after its grace; coming back within the
// grace keeps it, and coming back while it slides out after the pointer brings it back.
TEST_F(SidebarFloatHostPointerWindowTests, WanderingOffToTheRightSendsTheListAway) {
    MainWindow& window = open();
    bringIn();
    moveTo(beyondTheAllowance());
    const auto wandered = Clock::now();
    ASSERT_TRUE(spinUntil([&] { return stage().asLeaving() != nullptr; }, 2s));
    EXPECT_GE(secondsSince(wandered), SidebarFloat::grace);
    ASSERT_TRUE(spinUntil([&] { return !host().isIn(); }, 3s));
    EXPECT_EQ(stage(), Stage::away());
    EXPECT_FALSE(backdrop().buttons().get_visible());
    EXPECT_FALSE(window.sidebar().refresh().agesRun());
    EXPECT_EQ(window.sidebar().ground().get_parent(), &window.sidebar().widget());
    EXPECT_EQ(window.pane().joined()->coveredByTheList(), Rect());

    bringIn();
    moveTo(beyondTheAllowance());
    const auto out = Clock::now();
    ASSERT_TRUE(spinUntil([&] { return stage() != Stage::here(); }, 2s));
    moveTo(200);
    const double gone = secondsSince(out);
    double least = host().x();
    spinUntil(
        [&] {
            least = std::min(least, host().x());
            return false;
        },
        300ms);
    if (gone < SidebarFloat::grace) {
        EXPECT_EQ(stage(), Stage::here()) << "came back after " << gone << " s";
        EXPECT_EQ(least, SidebarFloatHost::inset) << "the list never moved";
    }

    ASSERT_EQ(stage(), Stage::here());
    moveTo(beyondTheAllowance());
    ASSERT_TRUE(spinUntil([&] { return stage() == Stage::leaving(true) && host().x() < SidebarFloatHost::inset; }, 2s));
    moveTo(200);
    ASSERT_TRUE(spinUntil([&] { return (stage() == Stage::here() && host().x() == SidebarFloatHost::inset) || !host().isIn(); }, 3s));
    if (!host().isIn())
        GTEST_SKIP() << "the list was out before the pointer came back";
    EXPECT_EQ(stage(), Stage::here());
}

// A press in the panes sends the list away for good, and still reaches the panes.
TEST_F(SidebarFloatHostPointerWindowTests, APressInThePanesIsNotReversible) {
    MainWindow& window = open();
    int presses = 0;
    auto clicks = Gtk::GestureClick::create();
    clicks->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    clicks->signal_pressed().connect([&](int, double, double) { ++presses; });
    window.pane().add_controller(clicks);
    bringIn();
    moveTo(700);
    xdotool("click 1");
    ASSERT_TRUE(spinUntil([&] { return stage() == Stage::leaving(false) || stage() == Stage::away(); }, 2s));
    moveTo(100);
    ASSERT_TRUE(spinUntil([&] { return !host().isIn(); }, 3s));
    EXPECT_EQ(stage(), Stage::away());
    EXPECT_EQ(presses, 1);
    window.pane().remove_controller(clicks);
}

// A button held down on the list keeps it wherever the pointer goes; letting go far away judges
// the pointer at once and the list leaves.
TEST_F(SidebarFloatHostPointerWindowTests, AHeldButtonKeepsTheList) {
    open();
    bringIn();
    moveTo(150, 600);
    xdotool("mousedown 1");
    spinFor(50ms);
    moveTo(beyondTheAllowance(), 600);
    spinFor(400ms);
    EXPECT_EQ(stage(), Stage::here());
    EXPECT_TRUE(host().isIn());
    xdotool("mouseup 1");
    ASSERT_TRUE(spinUntil([&] { return !host().isIn(); }, 3s));
    EXPECT_EQ(stage(), Stage::away());
}

// With animations off the list stands in at once when it comes, and is gone at once when it goes.
TEST_F(SidebarFloatHostPointerWindowTests, WithAnimationsOffTheListComesAndGoesAtOnce) {
    open();
    setAnimations(false);
    moveTo(1);
    ASSERT_TRUE(spinUntil([&] { return host().isIn(); }, 5s));
    EXPECT_EQ(host().x(), SidebarFloatHost::inset);
    EXPECT_EQ(backdrop().buttonsOffset, 0);
    moveTo(beyondTheAllowance());
    ASSERT_TRUE(spinUntil([&] { return stage() != Stage::here() && stage() != Stage::going(); }, 3s));
    EXPECT_EQ(stage(), Stage::away());
    EXPECT_FALSE(host().isIn());
}

// The panes' sidebar button under the floating list is dead: the title band over the list takes a
// press there; with the list away it opens the column. The window buttons riding on the list stand
// over the button's top, so it is pressed below them.
TEST_F(SidebarFloatHostPointerWindowTests, TheSidebarButtonUnderTheListIsDead) {
    MainWindow& window = open();
    auto& toggle = window.pane().joined()->toggle();
    ASSERT_TRUE(spinUntil([&] { return toggle.get_height() > 0; }, 3s));
    bringIn();
    const Rect shown = testing::boundsIn(toggle, window);
    const Rect buttons = testing::boundsIn(backdrop().buttons(), window);
    ASSERT_GT(shown.maxY(), buttons.maxY() + 2);
    const Point under{shown.x + shown.width / 2, (std::max(shown.minY(), buttons.maxY()) + shown.maxY()) / 2};
    ASSERT_TRUE(host().frame().contains(under));
    ASSERT_EQ(window.pick(under.x, under.y), &window.band());
    const std::string onToggle = testing::onScreen(window, window, under.x, under.y);
    xdotool("mousemove " + onToggle + " click 1");
    spinFor(400ms);
    EXPECT_TRUE(window.split().isCollapsed());
    EXPECT_TRUE(host().isIn());

    moveTo(beyondTheAllowance());
    ASSERT_TRUE(spinUntil([&] { return !host().isIn(); }, 3s));
    xdotool("mousemove " + onToggle + " click 1");
    EXPECT_TRUE(spinUntil([&] { return !window.split().isCollapsed(); }, 3s));
}

// An open menu and a change of full screen hold the list; when the hold ends the pointer is
// judged again where it is.
TEST_F(SidebarFloatHostPointerWindowTests, AMenuAndAFullScreenChangeHoldTheList) {
    MainWindow& window = open();
    bringIn();
    moveTo(150, 70);
    xdotool("click 3");
    ASSERT_TRUE(spinUntil([&] { return MenuHub::shared().isTracking(); }, 3s));
    moveTo(beyondTheAllowance());
    spinFor(400ms);
    EXPECT_EQ(stage(), Stage::here());
    xdotool("key Escape");
    ASSERT_TRUE(spinUntil([&] { return !MenuHub::shared().isTracking(); }, 3s));
    ASSERT_TRUE(spinUntil([&] { return !host().isIn(); }, 3s));

    bringIn();
    // GTK tells only that full screen changed; the test says so on the window's behalf.
    g_object_notify(G_OBJECT(window.gobj()), "fullscreened");
    EXPECT_TRUE(host().machine().held().contains(SidebarFloat::Owner::fullScreen));
    moveTo(beyondTheAllowance());
    spinFor(100ms);
    EXPECT_EQ(stage(), Stage::here());
    ASSERT_TRUE(spinUntil([&] { return !host().isIn(); }, 3s));
    EXPECT_TRUE(host().machine().held().empty());
}

// The keyboard brings the list in while the column is collapsed and sends it away when it moves
// on; a toggle while the list floats pins it into the column with the keyboard still in it.
TEST_F(SidebarFloatHostPointerWindowTests, TheKeyboardBringsTheListAndTheToggleKeepsItsFocus) {
    MainWindow& window = open();
    auto& split = window.split();
    SidebarGround& ground = window.sidebar().ground();
    ASSERT_TRUE(split.focusSessionList());
    EXPECT_TRUE(host().isIn());
    EXPECT_EQ(window.get_focus(), &ground);
    moveTo(beyondTheAllowance());
    spinFor(300ms);
    EXPECT_TRUE(host().isIn()) << "the keyboard holds the list";

    split.focusTheTerminal();
    ASSERT_TRUE(spinUntil([&] { return !host().isIn(); }, 3s));
    EXPECT_NE(window.get_focus(), &ground);

    ASSERT_TRUE(split.focusSessionList());
    ASSERT_TRUE(spinUntil([&] { return host().x() == SidebarFloatHost::inset; }, 3s));
    split.toggleSessionList();
    EXPECT_FALSE(split.isCollapsed());
    EXPECT_FALSE(host().isIn());
    EXPECT_EQ(ground.get_parent(), &window.sidebar().widget());
    spinFor(100ms);
    EXPECT_EQ(window.get_focus(), &ground);
    EXPECT_TRUE(backdrop().buttons().get_visible());
}

// Another window taking the keyboard sends the list away, and the pointer cannot bring it back
// until the window is active again and the pointer has been seen outside the strip since.
TEST_F(SidebarFloatHostPointerWindowTests, AnInactiveWindowHasNoFloatingList) {
    MainWindow& window = open();
    bringIn();
    Gtk::Window other;
    other.set_default_size(200, 200);
    other.present();
    ASSERT_TRUE(spinUntil([&] { return !window.is_active(); }, 3s));
    ASSERT_TRUE(spinUntil([&] { return !host().isIn(); }, 3s));
    moveTo(600);
    spinFor(50ms);
    moveTo(1);
    spinFor(400ms);
    EXPECT_FALSE(host().isIn());

    // Without a window manager the display gives the window the keyboard back.
    other.destroy();
    moveTo(600);
    xdotool("windowfocus --sync " + std::to_string(gdk_x11_surface_get_xid(window.get_surface()->gobj())));
    ASSERT_TRUE(spinUntil([&] { return window.is_active(); }, 3s));
    moveTo(1);
    spinFor(400ms);
    EXPECT_FALSE(host().isIn()) << "the pointer was not seen outside the strip since the window came back";
    bringIn();
}

} // namespace
} // namespace lumvane
