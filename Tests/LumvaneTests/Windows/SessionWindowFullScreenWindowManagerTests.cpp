// A session window going in and out of full screen for real, under a window manager that honours
// it, with real shells in its two panes.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include <gtkmm/label.h>

#include "Lumvane/Windows/SessionWindow.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "Support/FullScreenDisplay.h"
#include "Support/GtkLoop.h"
#include "Support/JoinedPaneFixture.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/SessionListBuilders.h"
#include "Support/WindowButtons.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::screenSize;
using lumvane::testing::spinUntil;
namespace t = lumvane::testing;

class SessionWindowFullScreenWindowManagerTests : public t::JoinedPaneFixture {
protected:
    std::uint8_t sessionCount() const override { return 2; }

    // A session window over the fixture's two sessions, side by side.
    std::unique_ptr<SessionWindow> open() {
        view_->release();
        auto detached = std::make_unique<SessionWindow>(3, t::id(150), Size{700, 420}, Size{300, 160});
        detached->window().present();
        detached->pane().showTree(PaneTree(t::id(201), t::right(0.5, t::pane(1), t::pane(2)), t::id(1)), sessions_,
                                  SessionList(), std::nullopt);
        EXPECT_TRUE(spinUntil([&] { return detached->panes().frames().has_value(); }, 5s));
        return detached;
    }

    t::DesktopButtonLayout layout_;
};

// Where the first strip's title begins in its strip.
double firstTitleX(SessionWindow& window) { return ManualLayout::frameOf(window.panes().leaf(t::id(1))->strip.title()).x; }

// In full screen the window covers the screen, its buttons are set aside and the first strip's
// title moves in to 13 points; the terminals take the new room once it settles. Leaving full screen
// brings the buttons and the 88-point leading back at the window's old size.
TEST_F(SessionWindowFullScreenWindowManagerTests, TheFirstStripMakesRoomForTheButtonsOnlyOutsideFullScreen) {
    layout_.use("close,minimize,maximize:");
    const auto owned = open();
    SessionWindow& detached = *owned;
    auto& panes = detached.panes();
    Session first = sessions_[0]->session;
    Session second = sessions_[1]->session;
    first.title = "build";
    second.title = "logs";
    detached.read(SessionList({ProjectSessions(t::project(1), {first, second})}, nullptr, nullptr, JoinedRows()));
    ASSERT_TRUE(spinUntil([&] { return firstTitleX(detached) == SessionWindow::stripLeading; }, 5s));
    auto& window = detached.window();
    const Size windowed{static_cast<double>(window.get_width()), static_cast<double>(window.get_height())};
    auto& buttons = WindowBackdrop::of(&window)->buttons();
    EXPECT_TRUE(buttons.get_mapped());
    const auto size = [&] { return Size{static_cast<double>(window.get_width()), static_cast<double>(window.get_height())}; };
    // The panes' room is the window's, 8 points in.
    const auto settledAt = [&](Size window) {
        return panes.geometry().applied == PaneContainer::room(window.width, window.height).size() &&
               !panes.geometry().pending &&
               ManualLayout::frameOf(terminal(1)) == panes.frames()->terminals().at(t::id(2));
    };

    const int columns = terminal(1).columns();

    window.fullscreen();
    ASSERT_TRUE(spinUntil([&] { return window.is_fullscreen() && size() == screenSize(); }, 10s))
        << size().width << " × " << size().height;
    ASSERT_TRUE(spinUntil([&] { return settledAt(screenSize()); }, 5s));
    EXPECT_EQ(firstTitleX(detached), SessionWindow::fullScreenStripLeading);
    EXPECT_EQ(panes.leaf(t::id(1))->strip.leading(), 13);
    EXPECT_EQ(panes.leaf(t::id(2))->strip.leading(), 8);
    EXPECT_EQ(detached.fullScreen().setAside(),
              (std::vector<Gtk::Widget*>{&buttons, &WindowBackdrop::of(&window)->trailingButtons()}));
    EXPECT_FALSE(buttons.get_mapped());
    EXPECT_GT(terminal(1).columns(), columns);
    EXPECT_EQ(sttySize(1), std::to_string(terminal(1).rows()) + " " + std::to_string(terminal(1).columns()) + "\n");
    t::displayShot("session-window-full-screen");

    window.unfullscreen();
    ASSERT_TRUE(spinUntil([&] { return !window.is_fullscreen() && size() == windowed; }, 10s))
        << size().width << " × " << size().height;
    ASSERT_TRUE(spinUntil([&] { return settledAt(windowed) && firstTitleX(detached) == 88; }, 5s));
    EXPECT_EQ(panes.leaf(t::id(1))->strip.leading(), 88);
    EXPECT_TRUE(detached.fullScreen().setAside().empty());
    EXPECT_TRUE(buttons.get_mapped());
    window.destroy();
}

// The window's buttons stand at the ends the desktop's layout names, in its order: the leading ones
// at the top left before the first title, the trailing ones as far in from the top right with the
// right pane's split buttons clear of them.
TEST_F(SessionWindowFullScreenWindowManagerTests, TheButtonsStandWhereTheDesktopLayoutSays) {
    const auto detached = open();
    Gtk::Window& window = detached->window();
    WindowBackdrop& backdrop = *WindowBackdrop::of(&window);
    const PaneStripView& first = detached->panes().leaf(t::id(1))->strip;
    const PaneStripView& last = detached->panes().leaf(t::id(2))->strip;
    for (const t::ButtonLayout& c : t::buttonLayouts()) {
        SCOPED_TRACE(c.layout);
        layout_.use(c.layout);
        t::spinFor(300ms);
        EXPECT_EQ(t::buttonKinds(backdrop.buttons()), c.start);
        EXPECT_EQ(t::buttonKinds(backdrop.trailingButtons()), c.end);
        EXPECT_EQ(backdrop.buttons().get_mapped(), !c.start.empty());
        EXPECT_EQ(backdrop.trailingButtons().get_mapped(), !c.end.empty());
        const Rect split = t::frameInWindow(const_cast<PaneStripView&>(last).down(), window);
        if (!c.start.empty()) {
            const Rect start = t::frameInWindow(backdrop.buttons(), window);
            EXPECT_LT(start.maxX(), t::frameInWindow(const_cast<PaneStripView&>(first), window).minX() + first.titleStart());
            EXPECT_EQ(start.minY(), WindowBackdrop::buttonsTop);
        }
        if (!c.end.empty()) {
            const Rect end = t::frameInWindow(backdrop.trailingButtons(), window);
            EXPECT_GT(end.minX(), split.maxX());
            EXPECT_EQ(end.maxX(), window.get_width() - WindowBackdrop::buttonsLeading);
            EXPECT_EQ(end.minY(), WindowBackdrop::buttonsTop);
        } else {
            EXPECT_EQ(last.titleBarTrailing(), 0);
        }
        t::displayShot("session-window-buttons-" + t::shotName(c.layout));
    }
    window.destroy();
}

} // namespace
} // namespace lumvane
