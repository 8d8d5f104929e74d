// The main window's controls under a window manager: they stand where the desktop's decoration
// layout puts them, on the pane side's band while the session list is hidden and the leading ones on
// the list's header while it shows, the menu button beside them, clear of the strips; a click on them closes and minimises the window; a window that GTK
// leaves for the window manager to frame gets none of ours.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtkmm/settings.h>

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
using lumvane::testing::id;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;

std::vector<std::string> kinds(Gtk::WindowControls& controls) { return lumvane::testing::buttonKinds(controls); }
Gtk::Widget* button(Gtk::WindowControls& controls, const std::string& kind) {
    return lumvane::testing::buttonOfKind(controls, kind);
}
Rect inWindow(Gtk::Widget& view, Gtk::Window& window) { return lumvane::testing::frameInWindow(view, window); }

double middle(const Rect& frame) { return lumvane::testing::middleOf(frame); }

class MainWindowControlsWindowManagerTests : public lumvane::testing::MainWindowLaunch {
protected:
    void TearDown() override {
        lumvane::testing::xdotool("mousemove 1270 790");
        MainWindowLaunch::TearDown();
    }

    // A window over two joined sessions with the list hidden and the menu button in its title bar;
    // without our title bar, GTK leaves the window's frame to the window manager.
    MainWindow& open(bool withOurTitleBar = true) {
        home_.project("app");
        const JoinedRows joined({PaneTree(id(9), testing::right(0.5, testing::pane(1), testing::pane(2)), id(1))});
        home_.sessions({{1, "app"}, {2, "app"}}, id(1), joined);
        model_ = std::make_unique<AppModel>();
        window_ = MainWindow::make(*model_, model_->current(), menuBar_);
        if (!withOurTitleBar)
            window_->unset_titlebar();
        menu_ = &menuBar_.mainMenuButton();
        window_->showMainMenu(*menu_);
        window_->present();
        MainWindow& window = *window_;
        EXPECT_TRUE(spinUntil([&] { return window.get_mapped() && window.pane().joined() != nullptr; }, 5s));
        EXPECT_TRUE(window.split().isCollapsed());
        return window;
    }

    // The layout's controls have taken their places on the band.
    void layOut(const std::string& layout) {
        layout_.use(layout);
        spinFor(300ms);
    }

    Gtk::MenuButton* menu_ = nullptr;
    lumvane::testing::DesktopButtonLayout layout_;
};

// Each layout's buttons, in its order, at its end of the band: the leading ones after the sidebar
// toggle with the first title after them, the trailing ones at the right end with the menu button
// before them and the right pane's split buttons before that; all on the toggle's line.
TEST_F(MainWindowControlsWindowManagerTests, TheControlsStandOnThePaneBandAsTheDesktopLayoutSays) {
    using Case = lumvane::testing::ButtonLayout;
    const std::vector<Case>& cases = lumvane::testing::buttonLayouts();
    MainWindow& window = open();
    JoinedPaneView& joined = *window.pane().joined();
    ASSERT_TRUE(spinUntil([&] { return joined.frames() && joined.frames()->order().size() == 2; }, 5s));
    const Uuid left = joined.frames()->order().front(), right = joined.frames()->order().back();
    Gtk::MenuButton& menu = *menu_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        layOut(c.layout);
        EXPECT_FALSE(WindowBackdrop::of(&window)->buttons().get_visible()) << "none ride on the hidden list";
        EXPECT_EQ(window.bandStart().get_visible(), !c.start.empty());
        EXPECT_EQ(window.bandEnd().get_visible(), !c.end.empty());
        EXPECT_EQ(kinds(window.bandStart()), c.start);
        EXPECT_EQ(kinds(window.bandEnd()), c.end);

        const Rect toggle = inWindow(joined.toggle(), window);
        const Rect title = inWindow(const_cast<Gtk::Label&>(joined.leaf(left)->strip.title()), window);
        const Rect split = inWindow(const_cast<PaneStripView&>(joined.leaf(right)->strip).down(), window);
        const Rect menuFrame = inWindow(menu, window);
        EXPECT_TRUE(menu.get_mapped());
        EXPECT_EQ(menu.get_opacity(), 1);
        EXPECT_LT(split.maxX(), menuFrame.minX());
        EXPECT_NEAR(middle(menuFrame), middle(toggle), 1);
        EXPECT_NEAR(middle(split), middle(toggle), 1);
        if (!c.start.empty()) {
            const Rect start = inWindow(window.bandStart(), window);
            EXPECT_GT(start.minX(), toggle.maxX());
            EXPECT_GT(title.minX(), start.maxX());
            EXPECT_NEAR(middle(start), middle(toggle), 1);
        }
        if (!c.end.empty()) {
            const Rect end = inWindow(window.bandEnd(), window);
            EXPECT_GT(end.minX(), menuFrame.maxX());
            EXPECT_LE(end.maxX(), window.get_width() - PaneContainer::inset);
            EXPECT_GT(end.maxX(), window.get_width() - 40);
            EXPECT_NEAR(middle(end), middle(toggle), 1);
        } else {
            EXPECT_GT(menuFrame.maxX(), window.get_width() - 40);
        }
        lumvane::testing::displayShot("band-controls-" + lumvane::testing::shotName(c.layout));
    }

    // With the list's column open the leading buttons ride on its header in the layout's order,
    // before the menu button; the trailing ones keep the band's right end, on the split buttons'
    // line and clear of them.
    window.split().showTheList(true, false);
    ASSERT_TRUE(spinUntil([&] { return window.split().shownWidth() == 298; }, 5s));
    Gtk::WindowControls& riding = WindowBackdrop::of(&window)->buttons();
    const PaneStripView& rightStrip = joined.leaf(right)->strip;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("list shown, ") + c.layout);
        layOut(c.layout);
        EXPECT_EQ(riding.get_mapped(), !c.start.empty());
        EXPECT_EQ(kinds(riding), c.start);
        EXPECT_FALSE(window.bandStart().get_visible());
        EXPECT_EQ(window.bandEnd().get_mapped(), !c.end.empty());
        EXPECT_EQ(kinds(window.bandEnd()), c.end);
        const Rect menuFrame = inWindow(menu, window);
        EXPECT_LT(menuFrame.maxX(), window.split().shownWidth());
        if (!c.start.empty()) {
            EXPECT_LT(inWindow(riding, window).maxX(), menuFrame.minX());
        }
        const Rect split = inWindow(const_cast<PaneStripView&>(rightStrip).down(), window);
        if (!c.end.empty()) {
            const Rect end = inWindow(window.bandEnd(), window);
            EXPECT_GT(end.minX(), split.maxX());
            EXPECT_GT(end.maxX(), window.get_width() - 40);
            EXPECT_NEAR(middle(end), middle(split), 1);
            EXPECT_GT(rightStrip.titleBarTrailing(), 0);
        } else {
            EXPECT_EQ(rightStrip.titleBarTrailing(), 0);
        }
        lumvane::testing::displayShot("list-controls-" + lumvane::testing::shotName(c.layout));
    }
    window.split().showTheList(false, false);
    ASSERT_TRUE(spinUntil([&] { return window.split().isCollapsed() && window.bandEnd().get_visible(); }, 5s));
}

// The band's buttons are GTK's own: a click on minimise minimises the window, a click on close
// closes it.
TEST_F(MainWindowControlsWindowManagerTests, TheBandsButtonsMinimiseAndCloseTheWindow) {
    MainWindow& window = open();
    layOut(":minimize,maximize,close");
    lumvane::testing::moveWindow(window, 100, 80);
    ASSERT_TRUE(spinUntil([&] { return window.bandEnd().get_mapped(); }, 5s));
    const auto click = [&](const std::string& kind) {
        Gtk::Widget& pressed = *button(window.bandEnd(), kind);
        lumvane::testing::pointAt(window, inWindow(pressed, window).minX() + pressed.get_width() / 2.0, middle(inWindow(pressed, window)));
        spinFor(200ms);
        lumvane::testing::xdotool("click 1");
    };
    const auto minimised = [&] {
        GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(window.gobj()));
        return (gdk_toplevel_get_state(GDK_TOPLEVEL(surface)) & GDK_TOPLEVEL_STATE_MINIMIZED) != 0;
    };
    click("minimize");
    EXPECT_TRUE(spinUntil(minimised, 5s));
    window.present();
    ASSERT_TRUE(spinUntil([&] { return !minimised() && window.bandEnd().get_mapped(); }, 5s));
    spinFor(300ms);
    click("close");
    EXPECT_TRUE(spinUntil([&] { return !window.get_visible(); }, 5s));
}

// GTK leaves the frame of a window without a title bar of its own to the window manager: the
// window then has none of our buttons, on the band or over the list, while the menu button stays
// on the band.
TEST_F(MainWindowControlsWindowManagerTests, AWindowTheWindowManagerFramesHasNoButtonsOfOurs) {
    layout_.use("close,minimize:maximize,close");
    MainWindow& window = open(false);
    spinFor(300ms);
    EXPECT_FALSE(WindowBackdrop::framesItself(window));
    EXPECT_FALSE(window.bandStart().get_visible());
    EXPECT_FALSE(window.bandEnd().get_visible());
    EXPECT_TRUE(menu_->get_mapped());
    EXPECT_GT(inWindow(*menu_, window).maxX(), window.get_width() - 40);
    const PaneStripView& first = window.pane().joined()->leaf(window.pane().joined()->frames()->order().front())->strip;
    EXPECT_EQ(first.titleStart(), first.leading()) << "the first title makes no room for buttons";
    lumvane::testing::displayShot("band-framed-by-the-window-manager");

    window.split().showTheList(true, false);
    ASSERT_TRUE(spinUntil([&] { return window.split().shownWidth() == 298; }, 5s));
    spinFor(100ms);
    EXPECT_FALSE(WindowBackdrop::of(&window)->buttons().get_visible());
    EXPECT_TRUE(menu_->get_mapped());
    EXPECT_EQ(menu_->get_opacity(), 1);
}

} // namespace
} // namespace lumvane
