// The main window's controls while the session list is hidden, under a window manager: they stand
// on the pane side's band where the desktop's decoration layout puts them, the menu button beside
// them, clear of the strips; a click on them closes and minimises the window; a window that GTK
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

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::id;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;

// The kinds of the buttons a set of window controls shows, in order.
std::vector<std::string> kinds(Gtk::WindowControls& controls) {
    std::vector<std::string> found;
    for (Gtk::Widget* child = controls.get_first_child(); child != nullptr; child = child->get_next_sibling())
        for (const char* kind : {"close", "minimize", "maximize"})
            if (child->has_css_class(kind))
                found.emplace_back(kind);
    return found;
}

Gtk::Widget* button(Gtk::WindowControls& controls, const std::string& kind) {
    for (Gtk::Widget* child = controls.get_first_child(); child != nullptr; child = child->get_next_sibling())
        if (child->has_css_class(kind))
            return child;
    return nullptr;
}

// A view's frame in the window, from its allocation.
Rect inWindow(Gtk::Widget& view, Gtk::Window& window) {
    double x = 0, y = 0;
    static_cast<void>(view.translate_coordinates(window, 0, 0, x, y));
    return {x, y, static_cast<double>(view.get_width()), static_cast<double>(view.get_height())};
}

double middle(const Rect& frame) { return frame.minY() + frame.height / 2; }

class MainWindowControlsWindowManagerTests : public lumvane::testing::MainWindowLaunch {
protected:
    void TearDown() override {
        settings()->property_gtk_decoration_layout() = layout_;
        lumvane::testing::xdotool("mousemove 1270 790");
        MainWindowLaunch::TearDown();
    }

    static Glib::RefPtr<Gtk::Settings> settings() { return Gtk::Settings::get_default(); }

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
        settings()->property_gtk_decoration_layout() = layout;
        spinFor(300ms);
    }

    Gtk::MenuButton* menu_ = nullptr;
    const Glib::ustring layout_ = settings()->property_gtk_decoration_layout().get_value();
};

// Each layout's buttons, in its order, at its end of the band: the leading ones after the sidebar
// toggle with the first title after them, the trailing ones at the right end with the menu button
// before them and the right pane's split buttons before that; all on the toggle's line.
TEST_F(MainWindowControlsWindowManagerTests, TheControlsStandOnThePaneBandAsTheDesktopLayoutSays) {
    struct Case {
        const char* layout;
        std::vector<std::string> start;
        std::vector<std::string> end;
    };
    const std::vector<Case> cases{
        {"appmenu:close", {}, {"close"}},
        {"menu:close", {}, {"close"}},
        {"close,minimize,maximize:", {"close", "minimize", "maximize"}, {}},
        {":minimize,maximize,close", {}, {"minimize", "maximize", "close"}},
        {"close:maximize", {"close"}, {"maximize"}},
    };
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
        lumvane::testing::displayShot(std::string("band-controls-") + c.layout);
    }

    // With the list's column open the buttons ride on it again, and the band keeps only its strips.
    window.split().showTheList(true, false);
    ASSERT_TRUE(spinUntil([&] { return window.split().shownWidth() == 298; }, 5s));
    spinFor(100ms);
    EXPECT_TRUE(WindowBackdrop::of(&window)->buttons().get_mapped());
    EXPECT_FALSE(window.bandStart().get_visible());
    EXPECT_FALSE(window.bandEnd().get_visible());
    EXPECT_LT(inWindow(menu, window).maxX(), window.split().shownWidth());
    EXPECT_EQ(joined.leaf(right)->strip.titleBarTrailing(), 0);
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
    settings()->property_gtk_decoration_layout() = "close,minimize:maximize,close";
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
