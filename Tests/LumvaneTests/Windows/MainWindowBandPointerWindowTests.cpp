// The main window's title band under the real pointer (xdotool): it moves the window where nothing
// beneath takes the press, and lets the panes' strips and the workspace name beneath it take their
// own presses, with the list in its column and floating over the panes.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>

#include <gtkmm/menubutton.h>

#include "Lumvane/Windows/MainWindow.h"
#include "LumvaneCore/Sessions/FinderDrop.h"
#include "Support/FileContents.h"
#include "Support/FileManagerDragging.h"
#include "Support/GtkLoop.h"
#include "Support/MainWindowLaunch.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/ScreenPointer.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::boundsIn;
using lumvane::testing::id;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;
using lumvane::testing::xdotool;

Point middle(const Rect& frame) { return {frame.x + frame.width / 2, frame.y + frame.height / 2}; }

class MainWindowBandPointerWindowTests : public lumvane::testing::MainWindowLaunch {
protected:
    void TearDown() override {
        xdotool("mousemove 1270 790");
        MainWindowLaunch::TearDown();
    }

    // A window over a row of two sessions side by side, active under the pointer.
    MainWindow& open() {
        home_.project("app");
        const JoinedRows joined({PaneTree(id(9), testing::right(0.5, testing::pane(1), testing::pane(2)), id(1))});
        home_.sessions({{1, "app"}, {2, "app"}}, id(1), joined);
        MainWindow& window = launch();
        pointAt(600, 300);
        EXPECT_TRUE(spinUntil(
            [&] {
                const JoinedPaneView* view = window.pane().joined();
                return window.is_active() && view != nullptr && view->frames() && view->frames()->order().size() == 2;
            },
            5s));
        return window;
    }

    void pointAt(double x, double y) { xdotool("mousemove " + testing::onScreen(*window_, *window_, x, y)); }
    void pressAt(Point at, int button = 1) {
        pointAt(at.x, at.y);
        spinFor(60ms);
        xdotool("click " + std::to_string(button));
    }
    bool isTheBand(Point at) { return window_->pick(at.x, at.y) == &window_->band(); }
    // Whether a press at the point reaches the view or one inside it.
    bool reaches(Point at, Gtk::Widget& view) {
        Gtk::Widget* picked = window_->pick(at.x, at.y);
        return picked != nullptr && (picked == &view || picked->is_ancestor(view));
    }
    WorkspaceNameView& name() { return window_->sidebar().workspaceName(); }
    bool menuIsOpen() { return name().openMenu() != nullptr && name().openMenu()->get_visible(); }

    // Rests the pointer at the window's left edge, once the window has seen it off the edge, until
    // the list floats in and stands still.
    void bringTheListIn() {
        SidebarFloatHost& host = window_->split().floatHost();
        pointAt(600, 300);
        ASSERT_TRUE(spinUntil([&] { return host.machine().armed(); }, 3s));
        pointAt(1, 300);
        ASSERT_TRUE(spinUntil([&] { return host.isIn() && host.x() == SidebarFloatHost::inset; }, 5s));
    }
};

// A press on a pane's strip in the band chooses that pane; the margin above the cards and the gap
// between them still move the window.
TEST_F(MainWindowBandPointerWindowTests, APressOnTheOtherPanesStripChoosesIt) {
    MainWindow& window = open();
    JoinedPaneView& view = *window.pane().joined();
    std::optional<Uuid> chosen;
    window.pane().onChoose = [&](const Uuid& pane) { chosen = pane; };

    const Rect second = view.frames()->panes().at(id(2));
    const Rect first = view.frames()->panes().at(id(1));
    const Rect shown = boundsIn(view, window);
    const Point onTheTitle{shown.x + second.x + 60, shown.y + second.y + 20};
    const Point overTheGap{shown.x + (first.maxX() + second.minX()) / 2, onTheTitle.y};
    ASSERT_LT(onTheTitle.y, MainWindow::headerBand);
    EXPECT_FALSE(isTheBand(onTheTitle));
    EXPECT_TRUE(isTheBand({onTheTitle.x, shown.y / 2})) << "the margin above the cards";
    EXPECT_TRUE(isTheBand(overTheGap)) << "the gap between the cards";

    pressAt(onTheTitle);
    EXPECT_TRUE(spinUntil([&] { return chosen == id(2); }, 3s));
    chosen.reset();
    const Point onTheFirstTitle{shown.x + first.maxX() - 120, onTheTitle.y};
    pressAt(onTheFirstTitle);
    EXPECT_TRUE(spinUntil([&] { return chosen == id(1); }, 3s));
}

// A file dragged from a file manager and dropped on the other pane's strip, under the band, types
// its path into that pane's program, as a drop on its terminal does.
TEST_F(MainWindowBandPointerWindowTests, AFileDroppedOnAStripTypesItsPathThere) {
    const auto typed = home_.folder() / "typed";
    home_.useShell("#!/bin/sh\nstty -icanon -echo\nexec cat > \"" + typed.string() + "-$$\"\n");
    const auto dropped = home_.folder() / "notes.txt";
    std::ofstream(dropped) << "notes\n";
    MainWindow& window = open();
    JoinedPaneView& view = *window.pane().joined();
    const auto* second = view.leaf(id(2));
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(spinUntil([&] { return second->session->tenure().started.has_value(); }, 5s));
    const pid_t shell = second->session->tenure().started->pid;

    const Rect shown = boundsIn(view, window);
    const Rect pane = view.frames()->panes().at(id(2));
    const Point onTheStrip{shown.x + pane.x + 60, shown.y + pane.y + 20};
    ASSERT_LT(onTheStrip.y, MainWindow::headerBand);
    ASSERT_TRUE(testing::beginDraggingFiles({dropped}));
    // GDK takes a few moves to hand the drag to the panes and load what it carries.
    for (int move = 0; move < 40 && !second->drop.get_visible(); ++move) {
        pointAt(onTheStrip.x + move % 2, onTheStrip.y);
        spinFor(50ms);
    }
    ASSERT_TRUE(second->drop.get_visible()) << "the pane's drop border shows";
    xdotool("mouseup 1");
    const auto file = typed.string() + "-" + std::to_string(shell);
    const std::string path = FinderDrop::pasted({dropped.string()});
    EXPECT_TRUE(spinUntil([&] { return testing::contents(file) == path; }, 3s)) << testing::contents(file);
}

// In the column's header row the workspace name lights under the pointer, and a click or a right
// click on it opens its menu.
TEST_F(MainWindowBandPointerWindowTests, TheWorkspaceNameInTheBandTakesTheHoverAndItsPresses) {
    MainWindow& window = open();
    window.split().showTheList(true, false);
    ASSERT_TRUE(spinUntil([&] { return window.split().shownWidth() == 298 && name().get_width() > 0; }, 5s));
    spinFor(100ms);
    const Rect frame = boundsIn(name(), window);
    ASSERT_LT(frame.maxY(), MainWindow::headerBand);
    const Point at = middle(frame);
    EXPECT_TRUE(reaches(at, name()));

    pointAt(at.x, at.y);
    EXPECT_TRUE(spinUntil([&] { return name().look() == WorkspaceNameView::Look::hover; }, 2s));
    for (const int button : {1, 3}) {
        SCOPED_TRACE(button);
        pressAt(at, button);
        ASSERT_TRUE(spinUntil([&] { return menuIsOpen(); }, 2s));
        name().openMenu()->popdown();
        ASSERT_TRUE(spinUntil([&] { return !menuIsOpen(); }, 2s));
    }
}

// With the list in its column, the band over the list and over the gap before the first pane card
// is the blank header: it is the window's (a press there moves it, a double click does what the
// desktop's title-bar setting says), except where the list's own controls and the divider stand;
// past it the panes' strips take their presses.
TEST_F(MainWindowBandPointerWindowTests, OverThePinnedListTheBandIsTheWindowsButForTheListsControls) {
    MainWindow& window = open();
    window.split().showTheList(true, false);
    ASSERT_TRUE(spinUntil([&] { return window.split().shownWidth() == 298 && name().get_width() > 0; }, 5s));
    spinFor(100ms);
    const Rect named = boundsIn(name(), window);
    const Rect divider = boundsIn(window.split().divider(), window);
    const JoinedPaneView& view = *window.pane().joined();
    const Rect shown = boundsIn(view, window);
    const Rect first = view.frames()->panes().at(id(1));
    const double y = named.y + named.height / 2;
    ASSERT_LT(y, MainWindow::headerBand);
    struct Case {
        const char* name;
        Point at;
        bool band;
    };
    ASSERT_LT(divider.x + 1, shown.x) << "the divider's grip reaches into the gap before the card";
    ASSERT_LT(window.split().shownWidth(), divider.x - 1);
    for (const Case& c : {Case{"the list's header row past the name", {named.maxX() + 4, y}, true},
                          Case{"the gap before the first card, beside the divider", {divider.x - 1, y}, true},
                          Case{"the divider, in the gap", {divider.x + 1, y}, false},
                          Case{"the first pane's strip", {shown.x + first.x + 60, y}, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isTheBand(c.at), c.band);
    }
    EXPECT_TRUE(reaches(middle(named), name()));
    EXPECT_TRUE(reaches({divider.x + 1, y}, window.split().divider()));
}

// Over the floating list the band lets the workspace name take its presses and nothing else of the
// list's header row; the main-menu button stands at the panel's far end, clear of the name.
TEST_F(MainWindowBandPointerWindowTests, OverTheFloatingListTheNameTakesTheBandAndTheMenuButtonKeepsClear) {
    MainWindow& window = open();
    auto& menu = *Gtk::make_managed<Gtk::MenuButton>();
    menu.set_icon_name("open-menu-symbolic");
    window.showMainMenu(menu);
    bringTheListIn();
    spinFor(100ms);
    SidebarFloatHost& host = window.split().floatHost();

    const Rect named = boundsIn(name(), window);
    const Rect button = boundsIn(menu, window);
    ASSERT_GT(named.width, 0);
    EXPECT_GE(button.minX(), named.maxX()) << "the button covers the name";
    EXPECT_LE(button.maxX(), host.frame().maxX());
    EXPECT_TRUE(reaches(middle(named), name()));
    EXPECT_TRUE(isTheBand({named.minX(), MainWindow::headerBand - 3})) << "the list's own ground under the band";

    pressAt(middle(named));
    ASSERT_TRUE(spinUntil([&] { return menuIsOpen(); }, 2s));
    EXPECT_TRUE(host.isIn());
    name().openMenu()->popdown();
    ASSERT_TRUE(spinUntil([&] { return !menuIsOpen(); }, 2s));
}

} // namespace
} // namespace lumvane
