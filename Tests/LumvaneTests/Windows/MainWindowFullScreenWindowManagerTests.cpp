// The main window going in and out of full screen for real, under a window manager that honours
// it: the window covers the screen, its title bar is set aside and given back, and the floating
// list holds still across the change.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "Lumvane/Windows/MainWindow.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "Support/FullScreenDisplay.h"
#include "Support/GtkLoop.h"
#include "Support/MainWindowLaunch.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/WindowButtons.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using Stage = SidebarFloat::Stage;
using Owner = SidebarFloat::Owner;
using lumvane::testing::id;
using lumvane::testing::pointAt;
using lumvane::testing::screenSize;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;

class MainWindowFullScreenWindowManagerTests : public lumvane::testing::MainWindowLaunch {
    // The window buttons all stand at the leading edge, where they ride with the list.
    lumvane::testing::DesktopButtonLayout leadingButtons_{"close,minimize,maximize:"};

protected:
    void TearDown() override {
        lumvane::testing::xdotool("mousemove 1270 790");
        MainWindowLaunch::TearDown();
    }

    // A window over two sessions with its column collapsed, away from the screen's corner so that
    // full screen moves it, active under the pointer.
    MainWindow& open() {
        home_.project("app");
        home_.sessions({{1, "app"}, {2, "app"}}, id(1));
        MainWindow& window = launch();
        EXPECT_TRUE(spinUntil([&] { return window.get_mapped() && window.pane().joined() != nullptr; }, 5s));
        lumvane::testing::moveWindow(window, 120, 90);
        pointAt(window, 600, 300);
        EXPECT_TRUE(spinUntil([&] { return window.is_active(); }, 5s));
        EXPECT_TRUE(window.split().isCollapsed());
        windowed_ = size();
        return window;
    }

    Size size() const { return {static_cast<double>(window_->get_width()), static_cast<double>(window_->get_height())}; }
    WindowBackdrop& backdrop() { return *WindowBackdrop::of(window_.get()); }
    SidebarFloatHost& host() { return window_->split().floatHost(); }

    // Full screen, or back out of it, until the window has the size that goes with it.
    void fullScreen(bool on) {
        on ? window_->fullscreen() : window_->unfullscreen();
        const Size wanted = on ? screenSize() : windowed_;
        ASSERT_TRUE(spinUntil([&] { return window_->is_fullscreen() == on && size() == wanted; }, 10s))
            << size().width << " × " << size().height;
    }

    // Rests the pointer at the window's left edge until the list is in, once the window has seen it
    // off the edge: a slow loop may take two quick moves as one.
    void bringIn() {
        pointAt(*window_, 600, 300);
        ASSERT_TRUE(spinUntil([&] { return host().machine().armed(); }, 5s));
        pointAt(*window_, 1, 300);
        ASSERT_TRUE(spinUntil([&] { return host().isIn() && host().x() == SidebarFloatHost::inset; }, 5s));
    }

    // Turns the loop until the list has left, failing if it moved before the change was over: while
    // the change held it, or before the window had the size that goes with the change.
    void expectItLeavesOnlyOnceTheChangeIsOver(Size wanted) {
        bool movedTooSoon = false;
        EXPECT_TRUE(spinUntil(
            [&] {
                const bool changing = host().machine().held().contains(Owner::fullScreen) || size() != wanted;
                const bool moved = !host().isIn() || host().machine().stage() != Stage::here();
                movedTooSoon = movedTooSoon || (changing && moved);
                return !host().isIn();
            },
            10s));
        EXPECT_FALSE(movedTooSoon);
        EXPECT_TRUE(host().machine().held().empty());
    }

    Size windowed_;
};

// In full screen the window covers the screen and its title bar is off it: no band to drag, no
// buttons drawn, though the buttons stay shown for when it comes back; the list's header no longer
// makes room for them. Leaving gives the same band and buttons back at the window's old size.
TEST_F(MainWindowFullScreenWindowManagerTests, FullScreenSetsTheTitleBarAsideAndGivesItBack) {
    MainWindow& window = open();
    // In the band, over the margin above the pane's card, which takes the presses on its strip.
    const double aboveTheCard = PaneContainer::inset / 2;
    auto& buttons = backdrop().buttons();
    EXPECT_TRUE(window.fullScreen().setAside().empty());
    EXPECT_EQ(window.pick(300, aboveTheCard), &window.band());
    EXPECT_FALSE(buttons.get_visible()) << "no buttons with the column collapsed";

    fullScreen(true);
    EXPECT_EQ(backdrop().get_width(), screenSize().width);
    EXPECT_EQ(backdrop().get_height(), screenSize().height);
    EXPECT_EQ(window.fullScreen().setAside(),
              (std::vector<Gtk::Widget*>{&window.band(), &buttons, &window.bandStart(), &window.bandEnd()}));
    EXPECT_NE(window.pick(300, aboveTheCard), &window.band());
    EXPECT_FALSE(window.band().get_mapped());
    EXPECT_TRUE(buttons.get_visible()) << "shown in full screen";
    EXPECT_FALSE(buttons.get_mapped());
    // The panes take the whole screen once the new room has settled.
    JoinedPaneView& joined = *window.pane().joined();
    ASSERT_TRUE(spinUntil([&] { return joined.geometry().applied == Size{joined.get_width() * 1.0, joined.get_height() * 1.0}; }, 5s));
    EXPECT_GT(joined.get_width(), windowed_.width);
    lumvane::testing::displayShot("main-window-full-screen");

    window.split().showTheList(true, false);
    ASSERT_TRUE(spinUntil([&] { return window.split().shownWidth() == 298; }, 5s));
    spinFor(100ms);
    EXPECT_FALSE(buttons.get_mapped()) << "still set aside with the column open";
    EXPECT_LT(ManualLayout::frameOf(window.sidebar().workspaceName()).x, 13);
    lumvane::testing::displayShot("main-window-full-screen-list");

    fullScreen(false);
    EXPECT_TRUE(window.fullScreen().setAside().empty());
    ASSERT_TRUE(spinUntil([&] { return buttons.get_mapped(); }, 5s));
    EXPECT_EQ(window.pick(300, aboveTheCard), &window.band());
    EXPECT_GE(ManualLayout::frameOf(window.sidebar().workspaceName()).x, 80);
    window.split().showTheList(false, false);
    ASSERT_TRUE(spinUntil([&] { return window.split().isCollapsed(); }, 5s));
    EXPECT_FALSE(buttons.get_visible());
}

// The floating list stays while the window changes full screen, whatever the pointer does, and
// once the change is over the pointer is judged where it is: well right of the list going in, and
// off the window coming out, so both times the list then leaves.
TEST_F(MainWindowFullScreenWindowManagerTests, TheFloatingListHoldsAcrossARealFullScreenChange) {
    MainWindow& window = open();
    bringIn();
    window.fullscreen();
    ASSERT_TRUE(spinUntil([&] { return host().machine().held().contains(Owner::fullScreen); }, 10s));
    EXPECT_TRUE(host().isIn());
    pointAt(window, host().rightEdge() + SidebarFloat::allowance + 100, 300);
    expectItLeavesOnlyOnceTheChangeIsOver(screenSize());
    EXPECT_TRUE(window.is_fullscreen());

    bringIn();
    EXPECT_EQ(ManualLayout::frameOf(host().view()).height, screenSize().height - 2 * SidebarFloatHost::inset);
    EXPECT_TRUE(backdrop().buttons().get_visible());
    EXPECT_FALSE(backdrop().buttons().get_mapped()) << "the buttons do not ride on the list in full screen";
    lumvane::testing::displayShot("float-full-screen");
    // The pointer stays at the screen's left edge, which the window no longer covers once it is
    // back at its place.
    window.unfullscreen();
    ASSERT_TRUE(spinUntil([&] { return host().machine().held().contains(Owner::fullScreen); }, 10s));
    expectItLeavesOnlyOnceTheChangeIsOver(windowed_);
    EXPECT_FALSE(window.is_fullscreen());
}

} // namespace
} // namespace lumvane
