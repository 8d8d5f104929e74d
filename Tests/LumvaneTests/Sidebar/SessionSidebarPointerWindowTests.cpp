// The list's foot and header row under the real pointer (xdotool): the workspace dots' presses,
// right-clicks and a project carried onto a dot, and the workspace name's click, right-click and
// window move.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <giomm/simpleactiongroup.h>
#include <glibmm/spawn.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/ContextMenus.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Sidebar/SessionSidebar.h"
#include "Lumvane/Sidebar/SidebarDragging.h"
#include "Support/GtkLoop.h"
#include "Support/SidebarListBuilders.h"
#include "Support/ScreenPointer.h"
#include "Support/SidebarMenus.h"
#include "Support/TemporaryFolder.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using testing::group;
using testing::id;
using testing::spinFor;
using testing::spinUntil;
using testing::workspaceID;

// Shows a sidebar in a real window and drives it with xdotool. Pointer events come from the
// display server and are handled only while the GTK loop runs, so the tests spin the loop after
// each step; without that, several steps could be handled at once or after the check.
class SessionSidebarPointerWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::startGtk(); }

    void SetUp() override {
        // The collapsed state is kept in a temporary folder, so a test neither reads nor changes a
        // real one.
        sidebar_ = std::make_unique<SessionSidebar>(SessionSidebar::Inputs{}, menus_.menus,
                                                    folder_.string() + "/collapsed.json");
        sidebar_->show(testing::listIn(2, {group(1, {1, 2})}));
        sidebar_->theHeaderFollowsTheLights(false);
        sidebar_->goToWorkspace = [&](const Uuid& workspace) { went_.push_back(workspace); };
        window_ = std::make_unique<Gtk::Window>();
        window_->insert_action_group("app", menus_.actions);
        window_->set_child(sidebar_->widget());
        // The tests use fixed positions that hold only at this width, so the window must not be
        // resizable.
        window_->set_default_size(100, 300);
        window_->set_resizable(false);
        // There are three workspaces and the middle one, at index 1, is current.
        sidebar_->show(testing::workspacesUpTo(3, 1));
        window_->present();
        // Sizes are zero until GTK has laid the window out, and every position below is computed
        // from them.
        ASSERT_TRUE(spinUntil([&] { return dots().get_height() > 0; }));
        ASSERT_EQ(dots().get_width(), 100);
        xdotool("mousemove " + onScreen(sidebar_->column(), 50, 150));
        ASSERT_TRUE(spinUntil([&] { return window_->is_active(); }, 3s)) << "the window never became active";
    }

    void TearDown() override {
        // The pointer and its buttons belong to the whole display. A test that stopped half way
        // may have left a button down or a menu open, which would spoil the next one.
        xdotool("mouseup 1");
        xdotool("key Escape");
        spinFor(100ms);
        window_->destroy();
        window_.reset();
        sidebar_.reset();
        // This flag is static and outlives the sidebar, so a drag cut short would otherwise still
        // count in the next test.
        SidebarDragging::aProjectIsInTheAir = false;
    }

    WorkspaceDotsView& dots() { return sidebar_->dots(); }
    WorkspaceNameView& name() { return sidebar_->workspaceName(); }
    double dotsMiddle() { return dots().get_height() / 2.0; }

    static void xdotool(const std::string& arguments) { testing::xdotool(arguments); }
    std::string onScreen(Gtk::Widget& view, double x, double y) { return testing::onScreen(*window_, view, x, y); }

    // Presses on the list's header and carries its project out of it.
    SidebarHeaderView& carryTheHeader() {
        SidebarHeaderView& header = *sidebar_->drawn()[0].header;
        xdotool("mousemove " + onScreen(header, 30, 13));
        spinFor(60ms);
        xdotool("mousedown 1");
        spinFor(60ms);
        // Seven points down with the button held is enough to start the drag. The button is still
        // down on return, so the caller has to release it.
        xdotool("mousemove " + onScreen(header, 30, 20));
        EXPECT_TRUE(spinUntil([&] { return header.isBeingCarried(); }, 2s));
        return header;
    }

    // Whether GTK gives a press at the point of the dots to the dots.
    bool dotsTakeThePointerAt(double x) {
        // The window picks in its own coordinates, so the point is translated from those of the
        // dots first.
        double windowX = 0, windowY = 0;
        dots().translate_coordinates(*window_, x, dotsMiddle(), windowX, windowY);
        // The pick gives the widget that would receive the event, so this is true only where the
        // dots claim the point for themselves.
        return window_->pick(windowX, windowY) == &dots();
    }

    void clickDotsAt(double x) {
        xdotool("mousemove " + onScreen(dots(), x, dotsMiddle()));
        spinFor(60ms);
        xdotool("click 1");
        spinFor(150ms);
    }

    testing::TemporaryFolder folder_;
    testing::SidebarMenus menus_;
    std::unique_ptr<SessionSidebar> sidebar_;
    std::unique_ptr<Gtk::Window> window_;
    // Each workspace the sidebar asks to go to, in order; empty means that no choice was made.
    std::vector<Uuid> went_;
};

TEST_F(SessionSidebarPointerWindowTests, APressGoesToTheOtherWorkspaceItLandsOnAndFallsThroughElsewhere) {
    // Three dots 12 apart span 24 from first to last centre, so in a width of 100 the first is at
    // (100 - 24) / 2 = 38 and the others at 50 and 62.
    for (std::size_t dot = 0; dot < 3; ++dot)
        EXPECT_DOUBLE_EQ(WorkspaceDotsView::centre(dot, 3, 100, 12), 38 + 12.0 * static_cast<double>(dot));
    // Half-way between two dots belongs to the farther one: 44 is over the current dot.
    struct Case {
        double x;
        bool taken;
    };
    // 43 is nearer to the dot at 38, so it is taken. 56 is half-way between 50 and 62 and goes to
    // the latter, which is not current. 20 and 90 are too far from any dot.
    for (const Case& c : {Case{38, true}, Case{43, true}, Case{44, false}, Case{50, false}, Case{56, true},
                          Case{20, false}, Case{90, false}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(dotsTakeThePointerAt(c.x), c.taken);
    }
    // Of these four clicks only the first and the last land on another workspace, and the exact
    // list also shows that the two between them added nothing.
    clickDotsAt(43);
    clickDotsAt(44);
    clickDotsAt(20);
    clickDotsAt(62);
    EXPECT_EQ(went_, (std::vector<Uuid>{workspaceID(1), workspaceID(3)}));
}

TEST_F(SessionSidebarPointerWindowTests, APressThatMovesThreePointsChoosesNothingEvenWhenItComesBack) {
    const auto pressAndWander = [&](double away) {
        xdotool("mousemove " + onScreen(dots(), 38, dotsMiddle()));
        spinFor(60ms);
        xdotool("mousedown 1");
        spinFor(60ms);
        xdotool("mousemove " + onScreen(dots(), 38 + away, dotsMiddle()));
        spinFor(60ms);
        // The pointer is back on the dot before the release, so only the way it took can tell this
        // from a plain click.
        xdotool("mousemove " + onScreen(dots(), 38, dotsMiddle()));
        spinFor(60ms);
        xdotool("mouseup 1");
        spinFor(150ms);
    };
    // Three points already cancel the press, while two, tried below, still count as a click.
    pressAndWander(3);
    EXPECT_TRUE(went_.empty());
    EXPECT_FALSE(dots().pressed());
    pressAndWander(2);
    EXPECT_EQ(went_, std::vector<Uuid>{workspaceID(1)});
}

TEST_F(SessionSidebarPointerWindowTests, ARightClickAnywhereOnTheDotsOpensTheWorkspaceMenu) {
    // These are the current dot, empty space and another dot. A left press falls through on the
    // first two, but the menu opens on all three.
    for (const double x : {44.0, 20.0, 62.0}) {
        SCOPED_TRACE(x);
        xdotool("mousemove " + onScreen(dots(), x, dotsMiddle()));
        spinFor(60ms);
        xdotool("click 3");
        ASSERT_TRUE(spinUntil([&] { return dots().openMenu() != nullptr && dots().openMenu()->get_visible(); }, 2s));
        // An open menu would catch the next click, so it is closed before the next position is
        // tried.
        dots().openMenu()->popdown();
        spinFor(100ms);
    }
    EXPECT_TRUE(went_.empty());
}

TEST_F(SessionSidebarPointerWindowTests, AProjectDroppedOnADotTheOwnerTakesFlashesIt) {
    std::vector<SidebarDrop> asked, taken;
    sidebar_->wouldTakeDrop = [&](const SidebarDrop& drop) {
        asked.push_back(drop);
        return true;
    };
    sidebar_->takeTheDrop = [&](const SidebarDrop& drop) {
        taken.push_back(drop);
        return true;
    };
    SidebarHeaderView& header = carryTheHeader();
    ASSERT_TRUE(header.isBeingCarried());
    // Stops on the way give the drag some movement before it reaches the dots.
    for (const double y : {100.0, 200.0})
        xdotool("mousemove " + onScreen(header, 30, y));
    // The carried project is read as it comes in; each move over a dot asks the owner.
    for (int step = 0; step < 6 && !dots().ringed(); ++step) {
        xdotool("mousemove " + onScreen(dots(), 61 + step % 2, dotsMiddle()));
        spinFor(80ms);
    }
    // Dots are counted from zero and workspace ids from one, so index 2 is workspace 3.
    EXPECT_EQ(dots().ringed(), std::optional<std::size_t>(2));
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), SidebarDrop::transfer(id(101), workspaceID(3)));
    xdotool("mouseup 1");
    ASSERT_TRUE(spinUntil([&] { return !taken.empty(); }, 3s));
    EXPECT_EQ(taken, std::vector<SidebarDrop>{SidebarDrop::transfer(id(101), workspaceID(3))});
    EXPECT_EQ(dots().flashed(), std::optional<std::size_t>(2));
    // The ring marks a possible drop and the flash a finished one, so the ring is gone once the
    // flash begins.
    EXPECT_FALSE(dots().ringed());
    // The flash ends by itself, within a second.
    ASSERT_TRUE(spinUntil([&] { return !dots().flashed(); }, 1s));
    EXPECT_TRUE(went_.empty());
}

TEST_F(SessionSidebarPointerWindowTests, ARefusedProjectIsNeitherRingedNorTaken) {
    bool takenAtAll = false;
    sidebar_->wouldTakeDrop = [](const SidebarDrop&) { return false; };
    // This would accept the drop and remember the call, so the flag stays false only if it is
    // never asked.
    sidebar_->takeTheDrop = [&](const SidebarDrop&) { return takenAtAll = true; };
    SidebarHeaderView& header = carryTheHeader();
    ASSERT_TRUE(header.isBeingCarried());
    // There is no early end here: all four moves have to leave the dot without a ring.
    for (int step = 0; step < 4; ++step) {
        xdotool("mousemove " + onScreen(dots(), 61 + step % 2, dotsMiddle()));
        spinFor(80ms);
    }
    EXPECT_FALSE(dots().ringed());
    EXPECT_TRUE(SidebarDragging::aRefusalIsStanding());
    xdotool("mouseup 1");
    ASSERT_TRUE(spinUntil([&] { return !header.isBeingCarried(); }, 3s));
    // A late drop gets time to arrive before its absence is checked.
    spinFor(100ms);
    EXPECT_FALSE(takenAtAll);
    EXPECT_FALSE(dots().flashed());
}

TEST_F(SessionSidebarPointerWindowTests, ARightClickOnALineChoosesItThenOpensItsMenuWithTheMainMenusRows) {
    std::vector<Uuid> chosen;
    sidebar_->onChoose = [&](const Uuid& session) { chosen.push_back(session); };
    // The second row of the first group shows session 2, which was not chosen before the click.
    SidebarRowView& row = *sidebar_->drawn()[0].rows[1];
    xdotool("mousemove " + onScreen(row, 50, 13));
    spinFor(60ms);
    xdotool("click 3");
    ASSERT_TRUE(spinUntil([&] { return row.menu() != nullptr && row.menu()->get_visible(); }, 2s));
    EXPECT_EQ(chosen, std::vector<Uuid>{id(2)});
    // The row shows the shared menu for its surface and not one of its own making.
    EXPECT_EQ(row.menuModel(), menus_.menus.menu(ContextMenu::Surface::sessionRow));
    EXPECT_FALSE(testing::widgetsOfType<MenuBar::Row>(*row.menu()).empty());
    // The list's own menu, under the line, stays shut.
    spinFor(100ms);
    // The click could also have reached the list beneath, so every other menu in the lane is
    // checked.
    for (auto* menu : testing::widgetsOfType<Gtk::PopoverMenu>(sidebar_->lane())) {
        if (menu != row.menu()) {
            EXPECT_FALSE(menu->get_visible());
        }
    }
    row.menu()->popdown();
}

class WorkspaceNamePointerWindowTests : public SessionSidebarPointerWindowTests {
protected:
    void SetUp() override {
        SessionSidebarPointerWindowTests::SetUp();
        // Replaces the real window move with a record of where it was asked for, so the window
        // stays put and later positions remain right.
        name().moveTheWindow = [&](Gtk::Widget&, Point at) { moves_.push_back(at); };
        // The tests press at 10 and 20 points from the left edge, which must lie inside the name.
        ASSERT_GT(name().get_width(), 20);
    }

    bool menuIsOpen() { return name().openMenu() != nullptr && name().openMenu()->get_visible(); }

    // A press at the name's middle, moved by (dx, dy) and released there.
    void pressAndMove(int dx, int dy) {
        const double x = name().get_width() / 2.0, y = name().get_height() / 2.0;
        xdotool("mousemove " + onScreen(name(), x, y));
        spinFor(60ms);
        xdotool("mousedown 1");
        spinFor(60ms);
        xdotool("mousemove " + onScreen(name(), x + dx, y + dy));
        spinFor(60ms);
        xdotool("mouseup 1");
        spinFor(150ms);
    }

    std::vector<Point> moves_;
};

TEST_F(WorkspaceNamePointerWindowTests, AReleaseInsideOpensTheMenuBelowAndOneOutsideDoesNothing) {
    pressAndMove(0, 0);
    ASSERT_TRUE(spinUntil([&] { return menuIsOpen(); }, 2s));
    EXPECT_EQ(name().look(), WorkspaceNameView::Look::pressed);
    // The rectangle the menu points to ends 4 points below the name, which keeps the menu clear of
    // it.
    const Gdk::Rectangle pointing = [&] {
        Gdk::Rectangle at;
        name().openMenu()->get_pointing_to(at);
        return at;
    }();
    EXPECT_EQ(pointing.get_y() + pointing.get_height(), name().get_height() + 4);
    // A picture of the screen is taken only when this variable names a folder; the wait lets the
    // menu finish drawing first.
    if (const char* folder = std::getenv("LUMVANE_SIDEBAR_SHOTS")) {
        spinFor(200ms);
        Glib::spawn_command_line_sync("import -window root " + std::string(folder) + "/workspace-menu.png");
    }
    name().openMenu()->popdown();
    ASSERT_TRUE(spinUntil([&] { return !menuIsOpen(); }, 2s));
    // The pointer never left the name, so closing the menu brings back the hover look and not the
    // resting one.
    EXPECT_EQ(name().look(), WorkspaceNameView::Look::hover);

    // Released 3 points below the name's lower edge: outside, and no move either.
    const double y = name().get_height() - 1;
    xdotool("mousemove " + onScreen(name(), 20, y));
    spinFor(60ms);
    xdotool("mousedown 1");
    spinFor(60ms);
    // The distance of 3 is not enough for a window move, so leaving the name is the only reason
    // why nothing happens.
    xdotool("mousemove " + onScreen(name(), 20, y + 3));
    spinFor(60ms);
    xdotool("mouseup 1");
    spinFor(200ms);
    EXPECT_FALSE(menuIsOpen());
    EXPECT_TRUE(moves_.empty());
    EXPECT_EQ(name().look(), WorkspaceNameView::Look::rest);
}

TEST_F(WorkspaceNamePointerWindowTests, APressMovedFurtherThanThreePointsMovesTheWindowInstead) {
    // Exactly three points still count as a click, so the menu opens.
    pressAndMove(3, 0);
    EXPECT_TRUE(moves_.empty());
    ASSERT_TRUE(spinUntil([&] { return menuIsOpen(); }, 2s));
    name().openMenu()->popdown();
    ASSERT_TRUE(spinUntil([&] { return !menuIsOpen(); }, 2s));

    // 3.6 points.
    pressAndMove(3, 2);
    ASSERT_EQ(moves_.size(), 1u);
    // The move starts from where the button went down and not from where the pointer is now: the
    // tolerance of 1 would not cover the 3 points between them.
    EXPECT_NEAR(moves_.front().x, name().get_width() / 2.0, 1);
    spinFor(150ms);
    EXPECT_FALSE(menuIsOpen());
}

TEST_F(WorkspaceNamePointerWindowTests, ARightClickOpensTheMenuAtOnceAndAWorkspaceChosenGoesThere) {
    xdotool("mousemove " + onScreen(name(), 10, name().get_height() / 2.0));
    spinFor(60ms);
    // Only the press is sent, so the menu has to open before the button is released.
    xdotool("mousedown 3");
    ASSERT_TRUE(spinUntil([&] { return menuIsOpen(); }, 2s));
    xdotool("mouseup 3");
    spinFor(100ms);
    // The keys reach the open menu only while it has the keyboard, so this also shows that the
    // menu took the focus.
    xdotool("key Down Down Return");
    ASSERT_TRUE(spinUntil([&] { return !went_.empty(); }, 2s)) << "no workspace chosen from the keyboard";
    EXPECT_FALSE(menuIsOpen());
}

} // namespace
} // namespace lumvane
