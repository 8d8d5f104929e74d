// The session list walked with real keys: xdotool types on the focused ground of a list in a real
// window, and the keyboard item, the folds and the intents are read after each key.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <glibmm/spawn.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/ContextMenus.h"
#include "Lumvane/Sidebar/SessionSidebar.h"
#include "Support/GtkLoop.h"
#include "Support/SidebarListBuilders.h"
#include "Support/SidebarMenus.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using testing::group;
using testing::id;
using testing::listIn;
using testing::spinFor;
using testing::spinUntil;
using Item = SessionListFocus::Item;

// Project n carries id 100 + n, so header(2) is id(102) and cannot be mistaken for session 2,
// which is id(2). The same sum gives the ids passed to toggleProject, such as id(120) for project
// 20.
Item header(std::uint8_t project) { return Item::project(id(static_cast<std::uint8_t>(100 + project))); }
Item line(std::uint8_t session) { return Item::row(SessionList::Line::ID::session(id(session))); }

// The spawn returns when xdotool exits, which says nothing of whether GTK has handled the key. The
// 150 ms of main loop deliver it, so a caller may read the list's state right after this returns.
void xdotool(const std::string& arguments) {
    Glib::spawn_command_line_sync("xdotool " + arguments);
    spinFor(150ms);
}

class SidebarWalkKeyboardWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::startGtk(); }

    // The window goes before the sidebar because it holds the sidebar's widget as its child. The
    // check covers a test that ended before present() made a window.
    void TearDown() override {
        if (window_)
            window_->destroy();
        window_.reset();
        sidebar_.reset();
    }

    // Two projects of two sessions, then one of one.
    void present(int height = 600, std::vector<ProjectSessions> groups = {group(1, {1, 2}), group(2, {3, 4}),
                                                                           group(3, {5})}) {
        // The menus and the folder are declared above sidebar_, so they still exist when it is
        // destroyed. The callbacks write into said_ as plain words, which lets a test compare what
        // was said, how often and in what order.
        sidebar_ = std::make_unique<SessionSidebar>(SessionSidebar::Inputs{}, sidebarMenus_.menus,
                                                    folder_.string() + "/collapsed.json");
        sidebar_->show(listIn(1, groups));
        sidebar_->onChoose = [this](const Uuid& session) { said_.push_back("choose " + session.uuidString()); };
        sidebar_->onChooseProject = [this](const Uuid& project) { said_.push_back("project " + project.uuidString()); };
        sidebar_->onLeaveKeyboard = [this] { said_.push_back("leave"); };
        window_ = std::make_unique<Gtk::Window>();
        window_->insert_action_group("app", sidebarMenus_.actions);
        window_->set_child(sidebar_->widget());
        window_->set_default_size(298, height);
        window_->present();
        // xdotool types into whichever window is active, so no key may be sent before this one is.
        // The width shows that the column has been laid out, which the ring and scroll checks rely
        // on.
        ASSERT_TRUE(spinUntil([&] { return sidebar_->column().get_width() > 0 && window_->is_active(); }));
        spinFor(100ms);
    }

    // Empty in two cases: the list has no keyboard focus at all, or it has the focus but no item
    // under it.
    std::optional<Item> item() const {
        const auto& focus = sidebar_->keyboardFocus();
        return focus ? focus->item : std::nullopt;
    }

    void focusOn(const Item& at) { sidebar_->focusListItem(at); }

    testing::TemporaryFolder folder_;
    testing::SidebarMenus sidebarMenus_;
    std::unique_ptr<SessionSidebar> sidebar_;
    std::unique_ptr<Gtk::Window> window_;
    std::vector<std::string> said_;
};

TEST_F(SidebarWalkKeyboardWindowTests, EachKeyMovesOrFoldsAsItsTableSays) {
    // Both shut lists name the whole set of folded projects, not a change: an empty shutAfter
    // means that each group must be open after the key.
    struct Case {
        const char* name;
        Item from;
        std::vector<std::string> shut; // projects shut before the key
        const char* keys;
        std::optional<Item> to;
        std::vector<std::string> shutAfter;
    };
    const std::string p1 = id(101).uuidString();
    const std::string p2 = id(102).uuidString();
    const std::vector<Case> cases{
        {"Down", header(1), {}, "Down", line(1), {}},
        {"Down at the end", line(5), {}, "Down", line(5), {}},
        {"Up at the top", header(1), {}, "Up", header(1), {}},
        {"Up over a header", header(2), {}, "Up", line(2), {}},
        {"Down over a shut group", header(1), {p1}, "Down", header(2), {p1}},
        {"Left on a line", line(4), {}, "Left", header(2), {}},
        {"Left on an open header", header(2), {}, "Left", header(2), {p2}},
        {"Left on a shut header", header(2), {p2}, "Left", header(2), {p2}},
        {"Right on a shut header", header(2), {p2}, "Right", header(2), {}},
        {"Right on an open header", header(2), {}, "Right", header(2), {}},
        {"Right on a line", line(3), {}, "Right", line(3), {}},
        {"Space on a header", header(1), {}, "space", header(1), {p1}},
        {"Space on a line", line(1), {}, "space", line(1), {}},
        {"Shift-Down", header(1), {}, "shift+Down", header(1), {}},
        {"Alt-Up", header(2), {}, "alt+Up", header(2), {}},
    };
    present();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // One window serves all the cases, so folds carry over from one to the next. Only groups
        // whose state differs from the wanted one are toggled: after "Space on a header" project 1
        // is shut, and "Space on a line", which wants none shut, opens it again.
        for (const auto& drawn : sidebar_->drawn())
            if (sidebar_->isShut(drawn.key) != (std::find(each.shut.begin(), each.shut.end(), drawn.key) != each.shut.end()))
                sidebar_->toggleProject(*drawn.project);
        ASSERT_TRUE(sidebar_->focusList());
        focusOn(each.from);
        ASSERT_EQ(item(), each.from);
        xdotool("key " + std::string(each.keys));
        EXPECT_EQ(item(), each.to);
        // All the groups are compared, not just the one under the key, so a fold in the wrong
        // project fails too.
        for (const auto& drawn : sidebar_->drawn())
            EXPECT_EQ(sidebar_->isShut(drawn.key),
                      std::find(each.shutAfter.begin(), each.shutAfter.end(), drawn.key) != each.shutAfter.end())
                << drawn.key;
    }
    // Nothing clears said_ between the cases, so this covers the whole table: none of its keys
    // chooses a session or project or leaves the list.
    EXPECT_TRUE(said_.empty());
}

TEST_F(SidebarWalkKeyboardWindowTests, ReturnChoosesEscapeLeavesAndAHeldKeyActsOnce) {
    present();
    ASSERT_TRUE(sidebar_->focusList());
    focusOn(line(3));
    xdotool("key Return");
    // Comparing the whole vector also fails on a second call, not just on a wrong one.
    EXPECT_EQ(said_, std::vector<std::string>{"choose " + id(3).uuidString()});

    // On a header the project is chosen and the keyboard stays in the list.
    said_.clear();
    focusOn(header(2));
    xdotool("key Return");
    EXPECT_EQ(said_, std::vector<std::string>{"project " + id(102).uuidString()});
    EXPECT_TRUE(sidebar_->keyboard().ownsKeyboard());

    said_.clear();
    // With Super held, Return is no choice. The item is still header 2, which a plain Return has
    // just chosen.
    xdotool("key super+Return");
    EXPECT_TRUE(said_.empty());

    // Held, Return chooses once and Space folds once: their repeats are swallowed.
    xdotool("keydown Return");
    // Long enough for the display's key repeat to set in, so more than one press reaches the list.
    spinFor(1200ms);
    xdotool("keyup Return");
    EXPECT_EQ(said_, std::vector<std::string>{"project " + id(102).uuidString()});
    said_.clear();
    xdotool("keydown space");
    spinFor(1200ms);
    xdotool("keyup space");
    // Project 2 was open before the key went down, so one toggle leaves it shut and a second would
    // have opened it again.
    EXPECT_TRUE(sidebar_->isShut(id(102).uuidString()));

    xdotool("key Escape");
    // said_ was last cleared before Space, so this also shows that folding called none of the
    // three callbacks.
    EXPECT_EQ(said_, std::vector<std::string>{"leave"});
}

TEST_F(SidebarWalkKeyboardWindowTests, TheFocusFollowsFoldsAndTheRingKeepsToWhatIsSeen) {
    std::vector<ProjectSessions> groups;
    for (std::uint8_t number = 1; number <= 20; ++number)
        groups.push_back(group(number, {number}));
    // Twenty groups of a header and a line do not fit in 300 points, which gives the list
    // something to scroll.
    present(300, groups);
    // The selection is set before the list takes the focus, because focusList() starts the
    // keyboard item on the selected session's line.
    sidebar_->selected = SidebarSelection::session(id(2));
    ASSERT_TRUE(sidebar_->focusList());
    EXPECT_EQ(item(), line(2));
    xdotool("key Down");
    EXPECT_GT(sidebar_->keyboard().ring().width, 0);

    // Shut by a command, the focused line's group leaves the focus on its header.
    focusOn(line(20));
    EXPECT_GT(sidebar_->scroll().get_vadjustment()->get_value(), 0) << "the walk scrolls to its item";
    sidebar_->toggleProject(id(120));
    EXPECT_EQ(item(), header(20));

    // Scrolled out of sight, the item has no ring; scrolled back, it has.
    sidebar_->scroll().get_vadjustment()->set_value(0);
    spinFor(150ms);
    EXPECT_EQ(sidebar_->keyboard().ring(), Rect());
    sidebar_->refreshKeyboardRing(true);
    spinFor(150ms);
    EXPECT_GT(sidebar_->keyboard().ring().height, 0);

    // Losing the keyboard drops the item.
    window_->unset_focus();
    ASSERT_TRUE(spinUntil([&] { return !sidebar_->keyboardFocus(); }));
}

TEST_F(SidebarWalkKeyboardWindowTests, AHiddenListTakesNoKeyboard) {
    present();
    // focusList() has to report the refusal and leave no item behind, or keys would act on a list
    // that nobody sees.
    sidebar_->widget().set_visible(false);
    spinFor(100ms);
    EXPECT_FALSE(sidebar_->focusList());
    EXPECT_FALSE(sidebar_->keyboardFocus());
}

TEST_F(SidebarWalkKeyboardWindowTests, ASessionInAShutGroupIsHeldByItsHeaderAndRevealed) {
    std::vector<ProjectSessions> groups;
    for (std::uint8_t number = 1; number <= 20; ++number)
        groups.push_back(group(number, {number}));
    // Group 21 stands last at index 20, well below the 300 point window, and session 22 is its
    // second row, rows[1].
    groups.push_back(group(21, {21, 22}));
    present(300, groups);
    sidebar_->toggleProject(id(121));
    sidebar_->selected = SidebarSelection::session(id(22));
    sidebar_->showSelection();
    const auto& shut = sidebar_->drawn()[20];
    EXPECT_TRUE(shut.header->showsHeld());
    // The row inside the shut group still counts as current; the header shows the hold in its
    // place.
    EXPECT_TRUE(shut.rows[1]->isCurrent());

    sidebar_->revealSession(id(22));
    EXPECT_FALSE(sidebar_->isShut(id(121).uuidString()));
    // The group opens over its movement, and the line is scrolled to where it lands.
    ASSERT_TRUE(spinUntil([&] { return !sidebar_->folding().isMoving(); }));
    spinFor(150ms);
    const auto adjustment = sidebar_->scroll().get_vadjustment();
    graphene_rect_t bounds;
    // The bounds are taken in the column, the content that scrolls, so they compare directly with
    // the adjustment. With a value of 500 and a page of 280, the row must lie wholly between 500
    // and 780.
    ASSERT_TRUE(gtk_widget_compute_bounds(GTK_WIDGET(shut.rows[1]->gobj()), GTK_WIDGET(sidebar_->column().gobj()), &bounds));
    EXPECT_GE(bounds.origin.y, adjustment->get_value());
    EXPECT_LE(bounds.origin.y + bounds.size.height, adjustment->get_value() + adjustment->get_page_size());
}

} // namespace
} // namespace lumvane
