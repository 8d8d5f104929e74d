// The session list as its owner meets it: a controller in a real window, shown lists and
// workspaces, its groups read from their allocations, the views it keeps and makes, the folds it
// remembers, its header row and its workspace menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>

#include <giomm/simpleactiongroup.h>
#include <glibmm/spawn.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/ContextMenus.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Sidebar/SessionSidebar.h"
#include "Lumvane/Sidebar/SidebarNewSessionLine.h"
#include "LumvaneCore/SessionList/EmptySidebar.h"
#include "Support/CapturedErrors.h"
#include "Support/FileContents.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/SidebarListBuilders.h"
#include "Support/SidebarMenus.h"
#include "Support/TemporaryFolder.h"
#include "Support/WidgetPicture.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using testing::boundsIn;
using testing::fourGroups;
using testing::group;
using testing::id;
using testing::listIn;
using testing::spinFor;
using testing::spinUntil;

// Fixture that owns one sidebar and at most one window. A test calls make(), or builds sidebar_
// itself, then fills the list and calls present(). The order matters because present() reads
// sidebar_ without checking it.
class SessionSidebarWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // GTK has to be running first: the default settings belong to a display, and there is none
        // before that.
        testing::startGtk();
        Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = true;
    }

    // The interface size is shared by the whole process, so it is put back here. Otherwise a test
    // that ends at 150 % would hand its size, and the heights that follow from it, to the next
    // one. The sidebar is gone by then, so the reset builds no views.
    void TearDown() override {
        close();
        InterfaceSize::shared().set(InterfaceScale{});
    }

    std::string collapsedPath() const { return folder_.string() + "/collapsed.json"; }

    // Builds a sidebar with empty inputs on this test's collapsed.json. A test that wants a group
    // shut from the start writes that file before calling this.
    SessionSidebar& make() {
        sidebar_ = std::make_unique<SessionSidebar>(SessionSidebar::Inputs{}, menus_, collapsedPath());
        return *sidebar_;
    }

    // The list in a window of the list's default width.
    void present(double width = 298, double height = 600) {
        window_ = std::make_unique<Gtk::Window>();
        // Menu items name their actions with the "app" prefix, which GTK looks up through a
        // widget's ancestors. Putting the group on the window makes it reachable from the list.
        window_->insert_action_group("app", sidebarMenus_.actions);
        window_->set_child(sidebar_->widget());
        window_->set_default_size(static_cast<int>(width), static_cast<int>(height));
        window_->present();
        // The column has no width until GTK has allocated it, and positions read earlier would
        // mean nothing. A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_TRUE(spinUntil([&] { return sidebar_->column().get_width() > 0; }));
        settle();
    }

    // Runs the main loop for a fixed time, for changes that have no condition of their own to wait
    // on.
    static void settle() { spinFor(100ms); }

    // Destroys the window before the sidebar whose widget it holds. It may be called twice:
    // TearDown() calls it again after tests that close their own window, and then both pointers
    // are already null.
    void close() {
        if (window_)
            window_->destroy();
        window_.reset();
        sidebar_.reset();
    }

    // Does nothing unless the variable is set, so ordinary runs need no import tool. The picture
    // is of the whole root window, so the list must be presented before this is called.
    static void shoot(const std::string& name) {
        if (const char* folder = std::getenv("LUMVANE_SIDEBAR_SHOTS"))
            Glib::spawn_command_line_sync("import -window root " + std::string(folder) + "/" + name + ".png");
    }

    // The tops are measured in the column, not the window, so neither the header band nor the
    // scroll position enters into them. They come in the order of drawn().
    std::vector<double> headerTops() {
        std::vector<double> tops;
        for (const auto& drawn : sidebar_->drawn())
            tops.push_back(boundsIn(*drawn.header, sidebar_->column()).y);
        return tops;
    }

    testing::TemporaryFolder folder_;
    testing::SidebarMenus sidebarMenus_;
    // Refers into sidebarMenus_ and so must be declared after it. Members are destroyed in reverse
    // order, so the window and the sidebar go before the menus and the folder they were given.
    ContextMenus& menus_ = sidebarMenus_.menus;
    std::unique_ptr<SessionSidebar> sidebar_;
    std::unique_ptr<Gtk::Window> window_;
};

TEST_F(SessionSidebarWindowTests, GroupsStandWherePlacedAtEitherInterfaceSize) {
    struct Case {
        int percent;
        std::vector<double> headers;
        double column;
        double line; // the height of a line and a header
    };
    // At 100 % a line is 26 high and 6 lies above each group. The first group has a header and two
    // rows: 6 + 3 * 26 = 84, and 6 more puts the second at 90. That one has a header and one line,
    // so the third stands at 90 + 52 + 6 = 148; its four lines put the fourth at 258, which ends
    // at 310 with no gap below. At 150 % the same sums run with 39 and 9.
    for (const Case& c : {Case{100, {6, 90, 148, 258}, 310, 26}, Case{150, {9, 135, 222, 387}, 465, 39}}) {
        SCOPED_TRACE(c.percent);
        // Set before make(), so the views are built at this size from the start; a change of size
        // under a living sidebar has its own test.
        InterfaceSize::shared().set(InterfaceScale{c.percent});
        make().show(listIn(1, fourGroups()));
        present();
        EXPECT_EQ(headerTops(), c.headers);
        const Rect column = boundsIn(sidebar_->column(), sidebar_->scroll());
        EXPECT_EQ(column.height, c.column);
        EXPECT_EQ(column.width, sidebar_->scroll().get_width());
        const auto& third = sidebar_->drawn()[2];
        ASSERT_EQ(third.rows.size(), 3u);
        for (std::size_t index = 0; index < 3; ++index)
            EXPECT_EQ(boundsIn(*third.rows[index], sidebar_->column()),
                      (Rect{0, c.headers[2] + c.line * static_cast<double>(index + 1), column.width, c.line}));
        // The group without sessions stands on its new-session line.
        ASSERT_EQ(sidebar_->drawn()[1].lines.size(), 1u);
        // The type is checked as well as the count, since a session row standing there would also
        // make one line.
        EXPECT_NE(dynamic_cast<SidebarNewSessionLine*>(sidebar_->drawn()[1].lines.front()), nullptr);
        EXPECT_EQ(boundsIn(*sidebar_->drawn()[1].lines.front(), sidebar_->column()).y, c.headers[1] + c.line);
        if (c.percent == 100)
            shoot("sidebar-four-groups");
        // Ends this round's sidebar before the next one changes the shared size, which would
        // otherwise rebuild it.
        close();
    }
}

TEST_F(SessionSidebarWindowTests, AShutGroupHasNoBodyAndItsLinesLeaveTheList) {
    const auto list = listIn(1, fourGroups());
    {
        // The inner scope closes the stream, which flushes the file to disk before make() hands
        // its path to the sidebar.
        std::ofstream file(collapsedPath());
        // A fold is stored as a pair of project and workspace. Project numbers are the group's
        // number plus 100, so id(103) is the third group, the one with three sessions.
        file << R"({"shut": [{"project": ")" << id(103).uuidString() << R"(", "workspace": ")"
             << testing::workspaceID(1).uuidString() << R"("}]})";
    }
    make().show(list);
    present();
    const auto& drawn = sidebar_->drawn();
    EXPECT_TRUE(sidebar_->isShut(id(103).uuidString()));
    // Closure runs from 0 for an open group to 1 for a shut one.
    EXPECT_EQ(sidebar_->closure(id(103).uuidString()), 1);
    EXPECT_EQ(boundsIn(*drawn[2].body, sidebar_->column()).height, 0);
    // The third group keeps just its header, so the fourth stands at 148 + 26 + 6 = 180. That is
    // 78 higher than when the group is open, the height of its three rows.
    EXPECT_EQ(headerTops(), (std::vector<double>{6, 90, 148, 180}));
    EXPECT_FALSE(drawn[2].header->isOpen());
    // Its lines are neither read nor drawn, and the next group follows the header at once.
    const std::vector<Gtk::Widget*> read{drawn[0].header.get(), drawn[0].rows[0], drawn[0].rows[1],
                                         drawn[1].header.get(), drawn[1].lines[0], drawn[2].header.get(),
                                         drawn[3].header.get(), drawn[3].rows[0]};
    // The shut group still has its row views in drawn(); lines() and rows() are what leave them
    // out. Code that needs the lines on show must therefore ask the column rather than drawn().
    EXPECT_EQ(sidebar_->column().lines(), read);
    EXPECT_EQ(sidebar_->column().rows(),
              (std::vector<SidebarRowView*>{drawn[0].rows[0], drawn[0].rows[1], drawn[3].rows[0]}));
    // The rows of a shut group are not squashed but moved up: the last row's lower edge meets the
    // top of the body, which has no height to show them in.
    EXPECT_EQ(boundsIn(*drawn[2].rows[2], sidebar_->column()).maxY(), boundsIn(*drawn[2].body, sidebar_->column()).y);
}

// On the current joined line the titles of the panes not focused are dimmed, so a choice of another
// pane inks its titles anew; the line's group, open all along, still draws every line. Read from
// what the list draws: ink in each group's body.
TEST_F(SessionSidebarWindowTests, AnOpenGroupKeepsDrawingItsLinesAsTheFocusMovesAcrossAJoinedLine) {
    // Sessions 2 and 3 share one line, split into a left and a right pane, and focus names the
    // session whose pane is focused. Just that differs between two calls.
    const auto listWith = [](std::uint8_t focus) {
        namespace t = testing;
        return listIn(1, {group(1, {1, 2, 3}), group(2, {4, 5})},
                      JoinedRows({t::tree(1, t::right(0.5, t::pane(2), t::pane(3)), focus)}));
    };
    // Counts the pixels of the group's body that are not fully transparent. Height alone would not
    // do: a body can have its allocation and still draw nothing.
    const auto bodyDraws = [this](std::size_t group) {
        const auto picture = testing::WidgetPicture::of(sidebar_->column());
        const Rect body = boundsIn(*sidebar_->drawn()[group].body, sidebar_->column());
        int inked = 0;
        for (double y = body.minY(); y < body.maxY(); ++y)
            for (double x = body.minX(); x < body.maxX(); ++x)
                inked += picture.alpha(x, y) > 0;
        return inked > 0;
    };
    make().show(listWith(2));
    sidebar_->selected = SidebarSelection::session(id(2));
    present();
    struct Choice {
        const char* name;
        std::uint8_t pane;
    };
    // The list starts with pane 2 focused, and each choice differs from the one before, so every
    // round really moves the focus. Going back to the right pane repeats the first move on lines
    // that have already changed.
    const std::vector<Choice> choices{{"the right pane", 3}, {"the left pane", 2}, {"the right pane again", 3}};
    for (const Choice& choice : choices) {
        SCOPED_TRACE(choice.name);
        sidebar_->show(listWith(choice.pane));
        sidebar_->selected = SidebarSelection::session(id(choice.pane));
        sidebar_->showSelection();
        settle();
        ASSERT_FALSE(sidebar_->isShut(id(101).uuidString()));
        // The group has three sessions but two lines, since 2 and 3 are joined: 2 * 26 = 52.
        EXPECT_EQ(boundsIn(*sidebar_->drawn()[0].body, sidebar_->column()).height, 52);
        EXPECT_TRUE(bodyDraws(0)) << "the joined line's group";
        EXPECT_TRUE(bodyDraws(1));
    }
}

// A list that narrows and grows again lays its lines out anew: fewer of a joined line's titles fit,
// the fold's count changes and the age gives way. Asked for during the list's layout, any of these
// would leave a group without an allocation, and GTK would warn and draw none of its lines.
TEST_F(SessionSidebarWindowTests, ListsLinesKeepDrawingAsTheListsWidthChangesWhatFits) {
    namespace t = testing;
    // Set up before the sidebar exists, so that warnings from its first layout are caught too. The
    // text is compared with nothing at the end.
    const t::CapturedErrors errors(folder_.path() / "errors");
    // At 125 % a narrow list has no room for the age.
    InterfaceSize::shared().set(InterfaceScale{125});
    // Session 1 has a line of its own, and 2, 3 and 4 share the second line, which therefore
    // carries three titles that can fold.
    make().show(listIn(1, {group(1, {1, 2, 3, 4}), group(2, {5, 6})},
                       JoinedRows({t::tree(1, t::right(0.5, t::pane(2), t::right(0.5, t::pane(3), t::pane(4))), 2)})));
    sidebar_->selected = SidebarSelection::session(id(2));
    present();
    sidebar_->showSelection();
    // The inputs are empty here, so no session has a time to count from. The ages are set by hand
    // to give the rows a text that competes with the titles for room.
    for (auto* row : sidebar_->drawn()[0].rows)
        row->setAge("12m");
    std::set<std::size_t> folds;
    std::set<bool> ages;
    // Neighbouring widths differ, starting from the 298 of present(). The wait for the new width
    // below can therefore not be met by the allocation of the round before.
    for (const double width : {150.0, 298.0, 120.0, 200.0, 150.0, 298.0}) {
        SCOPED_TRACE(width);
        window_->set_default_size(static_cast<int>(width), 600);
        ASSERT_TRUE(spinUntil([&] { return sidebar_->column().get_width() == static_cast<int>(width); }));
        settle();
        const auto picture = t::WidgetPicture::of(sidebar_->column());
        for (const auto& drawn : sidebar_->drawn()) {
            const Rect body = boundsIn(*drawn.body, sidebar_->column());
            int inked = 0;
            for (double y = body.minY(); y < body.maxY(); ++y)
                for (double x = body.minX(); x < body.maxX(); ++x)
                    inked += picture.alpha(x, y) > 0;
            // Each group must draw at every width, so the check runs inside the loop. A group that
            // lost its allocation at one width could draw again at the next.
            EXPECT_GT(inked, 0) << drawn.key;
        }
        for (SidebarRowView* row : sidebar_->drawn()[0].rows) {
            const auto& titles = row->titles();
            std::size_t shown = 0;
            for (const auto& label : titles.labels())
                shown += label->get_mapped() && label->get_width() > 0;
            // The fold's text is one sign followed by a number, so the first character is dropped
            // before parsing. If two of three titles are shown, the number must be 1. A hidden
            // fold counts as 0, whatever text it still holds.
            const std::size_t folded =
                titles.fold().get_mapped() ? std::stoul(titles.fold().get_text().substr(1)) : 0;
            EXPECT_EQ(shown + folded, titles.labels().size()) << "each title is shown or counted in the fold";
            // A line with a single title would add a 0 to the set and could hide that the joined
            // line's fold never changed.
            if (titles.labels().size() == 3)
                folds.insert(folded);
            ages.insert(row->age().get_mapped());
        }
    }
    // The widths cross the points where the fold and the age change.
    EXPECT_GE(folds.size(), 2u);
    EXPECT_EQ(ages, (std::set<bool>{false, true}));
    EXPECT_EQ(errors.text(), "");
}

TEST_F(SessionSidebarWindowTests, TheListIsReadInTheOrderItShows) {
    make().show(listIn(1, fourGroups()));
    present();
    // The column's widgets are each header followed by its body, whose sheet holds the lines in order.
    std::vector<Gtk::Widget*> order;
    // The drop marks are children of the column too, after the groups. Leaving out hidden children
    // keeps them out of the comparison while nothing is dragged.
    for (Gtk::Widget* child = sidebar_->column().get_first_child(); child != nullptr; child = child->get_next_sibling())
        if (child->get_visible())
            order.push_back(child);
    std::vector<Gtk::Widget*> expected;
    std::vector<Gtk::Widget*> read;
    for (const auto& drawn : sidebar_->drawn()) {
        expected.push_back(drawn.header.get());
        expected.push_back(drawn.body.get());
        read.push_back(drawn.header.get());
        std::vector<Gtk::Widget*> inSheet;
        // Popovers are children of the widget they hang on, but they are surfaces of their own
        // (GtkNative) and not lines of the list.
        for (Gtk::Widget* line = drawn.body->sheet().get_first_child(); line != nullptr; line = line->get_next_sibling())
            if (!GTK_IS_NATIVE(line->gobj()))
                inSheet.push_back(line);
        EXPECT_EQ(inSheet, drawn.lines);
        read.insert(read.end(), drawn.lines.begin(), drawn.lines.end());
    }
    EXPECT_EQ(order, expected);
    EXPECT_EQ(sidebar_->column().lines(), read);
    EXPECT_EQ(gtk_accessible_get_accessible_role(GTK_ACCESSIBLE(sidebar_->column().gobj())), GTK_ACCESSIBLE_ROLE_LIST);
}

TEST_F(SessionSidebarWindowTests, ARefillKeepsTheVeryRowsAndARebuildKeepsThoseOfLinesThatRemain) {
    auto groups = fourGroups();
    make().show(listIn(1, groups));
    present();
    // Despite its name this reads the rows as they stand at the moment of the call, and it is used
    // after the changes as well. Groups without sessions add nothing, so the six rows are numbered
    // through: 0 and 1 in the first group, 2 to 4 in the third, 5 in the fourth.
    const auto rowsBefore = [&] {
        std::vector<SidebarRowView*> rows;
        for (const auto& drawn : sidebar_->drawn())
            rows.insert(rows.end(), drawn.rows.begin(), drawn.rows.end());
        return rows;
    };
    const auto before = rowsBefore();
    const SidebarHeaderView* firstHeader = sidebar_->drawn()[0].header.get();

    (void)groups[0].sessions[0].rename("renamed");
    (void)groups[2].sessions[1].waiting(true);
    // The lines are the same as before and just their contents differ, so the sidebar refills its
    // views. Equal pointers alone would also pass if nothing had happened; the title checked below
    // shows that the new list arrived.
    sidebar_->show(listIn(1, groups));
    EXPECT_EQ(rowsBefore(), before);
    EXPECT_EQ(sidebar_->drawn()[0].header.get(), firstHeader) << "a refill replaced a header";
    EXPECT_EQ(sidebar_->drawn()[0].rows[0]->line().rows.front().title, "renamed");

    // A new session rebuilds the groups; every other line keeps its view, and every group its body
    // and, while it says the same, its header.
    const WeakWidget<SidebarHeaderView> countedHeader(*sidebar_->drawn()[3].header);
    const SidebarBodyView* lastBody = sidebar_->drawn()[3].body.get();
    groups[3].sessions.push_back(testing::session(7));
    sidebar_->show(listIn(1, groups));
    const auto after = rowsBefore();
    ASSERT_EQ(after.size(), before.size() + 1);
    // Session 7 joins the last group, so its row is the last of all and the rest must be the
    // earlier rows, in the same order.
    EXPECT_EQ(std::vector(after.begin(), after.end() - 1), before);
    EXPECT_EQ(std::count(before.begin(), before.end(), after.back()), 0);
    EXPECT_EQ(sidebar_->drawn()[0].header.get(), firstHeader);
    EXPECT_EQ(countedHeader.get(), nullptr) << "the header of a group with a new count was kept";
    EXPECT_EQ(sidebar_->drawn()[3].header->sessions, 2);
    EXPECT_EQ(sidebar_->drawn()[3].body.get(), lastBody);
    settle();
    // Just the last group grew, so no header moves. The new row is its second: 258 + 26 for the
    // header + 26 for the first row = 310.
    EXPECT_EQ(headerTops(), (std::vector<double>{6, 90, 148, 258}));
    EXPECT_EQ(boundsIn(*after.back(), sidebar_->column()).y, 310);

    // Joining two sessions gives their line a new identity and a new view. The views of the joined
    // lines are freed, so the new view may stand at one of their addresses: only views still alive
    // can be the same view.
    std::vector<WeakWidget<SidebarRowView>> earlier;
    // The weak references have to be taken while the rows still live, so before the list that
    // joins two of them is shown.
    for (SidebarRowView* row : before)
        earlier.emplace_back(*row);
    sidebar_->show(listIn(1, groups, JoinedRows({testing::tree(1, testing::right(0.5, testing::pane(3), testing::pane(4)), 3)})));
    const auto joined = sidebar_->drawn()[2].rows.front();
    EXPECT_TRUE(std::ranges::none_of(earlier, [&](const auto& row) { return row.get() == joined; }));
    // Sessions 3 and 4 now share the first line, so session 5 moves up from the third row to the
    // second. In the flat numbering it was row 4.
    EXPECT_EQ(sidebar_->drawn()[2].rows[1], before[4]) << "the third project's last session kept its view";
}

TEST_F(SessionSidebarWindowTests, AnEmptyListAlwaysShowsItsWordsWithTheGroundMenu) {
    make().show(SessionList());
    sidebar_->setHeaderBand(52);
    present();
    const auto* words = sidebar_->nothing();
    ASSERT_NE(words, nullptr);
    const auto& drawn = sidebar_->drawn();
    // An empty list still has one drawn entry, a header without a project, so code that goes
    // through drawn() must allow for a missing project.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].header->name().get_text(), "No projects yet");
    EXPECT_FALSE(drawn[0].project);
    EXPECT_EQ(words->words, EmptySidebar(Keymap::standard()).words);
    const auto& groundMenu = menus_.menu(ContextMenu::Surface::sidebarGround);
    EXPECT_EQ(drawn[0].header->menuModel(), groundMenu);
    // The menu is looked for among the widgets below the words, which shows that the words carry
    // their own popover on the same model as the header's.
    const auto wordsMenus = testing::widgetsOfType<Gtk::PopoverMenu>(const_cast<SidebarNothingView&>(*words));
    ASSERT_EQ(wordsMenus.size(), 1u);
    EXPECT_EQ(wordsMenus.front()->get_menu_model(), groundMenu);
    EXPECT_FALSE(sidebar_->insertionLine().get_parent());
    EXPECT_FALSE(sidebar_->joinRing().get_parent());
    // The words take the place of a first row: 6 above the header and 26 for the header itself
    // make 32.
    EXPECT_EQ(boundsIn(*words, sidebar_->column()), (Rect{0, 32, static_cast<double>(sidebar_->column().get_width()), 26}));
    EXPECT_EQ(boundsIn(sidebar_->lane(), sidebar_->ground()).y, 52);
    shoot("sidebar-empty");

    // Shown again, the empty list is built again.
    const WeakWidget<SidebarNothingView> first(const_cast<SidebarNothingView&>(*words));
    // Unlike a list with the same lines, which keeps its views, the empty list replaces its words.
    // A pointer from nothing() is therefore not to be kept across show().
    sidebar_->show(SessionList());
    EXPECT_EQ(first.get(), nullptr);
    ASSERT_NE(sidebar_->nothing(), nullptr);

    // A list with groups puts the drop marks on top of them.
    sidebar_->show(listIn(1, fourGroups()));
    EXPECT_EQ(sidebar_->nothing(), nullptr);
    EXPECT_EQ(sidebar_->column().get_last_child(), &sidebar_->joinRing());
    EXPECT_EQ(sidebar_->column().get_last_child()->get_prev_sibling(), &sidebar_->insertionLine());
}

TEST_F(SessionSidebarWindowTests, AFoldThatCanNoLongerShutLeavesCollapsedJsonAtTheNextBuild) {
    auto groups = fourGroups();
    {
        std::ofstream file(collapsedPath());
        file << R"({"shut": [{"project": ")" << id(104).uuidString() << R"(", "workspace": ")"
             << testing::workspaceID(1).uuidString() << R"("}]})";
    }
    make().show(listIn(1, groups));
    present();
    // The fold holds at first, because the fourth project still has a session. This also shows
    // that the file was read, without which the checks after the change would prove nothing.
    EXPECT_TRUE(sidebar_->isShut(id(104).uuidString()));
    EXPECT_NE(testing::contents(collapsedPath()).find(id(104).uuidString()), std::string::npos);

    // A project without sessions cannot stay shut, so the fold must go from memory and from the
    // file in the same show().
    groups[3].sessions.clear();
    sidebar_->show(listIn(1, groups));
    EXPECT_FALSE(sidebar_->isShut(id(104).uuidString()));
    EXPECT_TRUE(sidebar_->collapsed().empty());
    EXPECT_EQ(testing::contents(collapsedPath()).find(id(104).uuidString()), std::string::npos);
    // The file stays in place with its "shut" key; just the entry is gone.
    EXPECT_NE(testing::contents(collapsedPath()).find("\"shut\""), std::string::npos);
}

TEST_F(SessionSidebarWindowTests, RowsAreFilledFromTheListAndTheInputs) {
    std::vector<Uuid> detachedAsked;
    const auto now = LineReading::Clock::now();
    SessionSidebar::Inputs inputs;
    // Session 1 last wrote three minutes ago and reads "3m"; the test has almost a minute before
    // that would turn to 4. Other sessions have no time, which must give the unknown age and not a
    // zero.
    inputs.lastByteAt = [now](const Uuid& session) -> std::optional<LineReading::Clock::time_point> {
        if (session == id(1))
            return now - std::chrono::minutes(3);
        return std::nullopt;
    };
    sidebar_ = std::make_unique<SessionSidebar>(inputs, menus_, collapsedPath());
    // Set before show(), which asks it while filling the rows. An answer given later would not
    // reach rows already filled.
    sidebar_->isDetached = [&](const Uuid& session) {
        detachedAsked.push_back(session);
        return session == id(2);
    };
    std::vector<ProjectSessions> groups{group(1, {1, 2})};
    // Two sessions in the first group and one in each of nine more make ten groups and eleven
    // lines. Hence the eleven questions to isDetached, one for each session, and drawn()[9] lies
    // beyond the lines that have a key.
    for (std::uint8_t number = 3; number <= 11; ++number)
        groups.push_back(group(static_cast<std::uint8_t>(number), {number}));
    sidebar_->show(listIn(1, groups));
    present();
    const auto& first = sidebar_->drawn()[0];
    EXPECT_EQ(first.rows[0]->age().text(), "3m");
    EXPECT_EQ(first.rows[1]->age().text(), std::string(LineReading::unknownAge));
    EXPECT_FALSE(first.rows[0]->windowGlyph().get_visible());
    EXPECT_TRUE(first.rows[1]->windowGlyph().get_visible());
    EXPECT_EQ(detachedAsked.size(), 11u);
    EXPECT_FALSE(first.rows[0]->chord().get_text().empty());
    // The tenth line has no key that goes to it.
    EXPECT_TRUE(sidebar_->drawn()[9].rows[0]->chord().get_text().empty());
    EXPECT_FALSE(sidebar_->drawn()[9].rows[0]->chord().get_visible());

    std::vector<std::string> chosen;
    sidebar_->onChoose = [&](const Uuid& session) { chosen.push_back("choose " + session.uuidString()); };
    sidebar_->onDetach = [&](const Uuid& session) { chosen.push_back("detach " + session.uuidString()); };
    sidebar_->onChooseProject = [&](const Uuid& project) { chosen.push_back("project " + project.uuidString()); };
    // The row's callbacks are called directly, so this tests how the sidebar passes them on, not
    // the gestures. A plain press and a context click both choose the session; a press with the
    // command key detaches it.
    first.rows[1]->onPress();
    first.rows[1]->onCommandPress();
    first.rows[1]->onContextClick();
    first.header->onSelect();
    EXPECT_EQ(chosen, (std::vector<std::string>{"choose " + id(2).uuidString(), "detach " + id(2).uuidString(),
                                                "choose " + id(2).uuidString(), "project " + id(101).uuidString()}));

    sidebar_->selected = SidebarSelection::session(id(2));
    // The rows and headers take on the new selection in this call, so it follows the assignment to
    // selected.
    sidebar_->showSelection();
    EXPECT_FALSE(first.rows[0]->isCurrent());
    EXPECT_TRUE(first.rows[1]->isCurrent());
    EXPECT_EQ(sidebar_->column().selectedRows(), std::vector<SidebarRowView*>{first.rows[1]});
    sidebar_->selected = SidebarSelection::project(id(101));
    sidebar_->showSelection();
    EXPECT_TRUE(first.header->isSelected());
    // Selecting a project takes the mark off the session's row, so a header and a row are not
    // marked together.
    EXPECT_TRUE(sidebar_->column().selectedRows().empty());

    // While the shortcut map is up every header teaches the new-session chord, and headers made
    // meanwhile do too.
    sidebar_->teachTheChord(true);
    EXPECT_EQ(first.header->glyphTargets()[1], 1);
    groups.push_back(group(12, {12}));
    sidebar_->show(listIn(1, groups));
    // This group's header was made while teaching was on and nobody called teachTheChord() again,
    // so the sidebar must remember the state and hand it to new headers.
    EXPECT_EQ(sidebar_->drawn().back().header->glyphTargets()[1], 1);
    sidebar_->teachTheChord(false);
    EXPECT_EQ(sidebar_->drawn().back().header->glyphTargets()[1], 0);
}

TEST_F(SessionSidebarWindowTests, TheFootAndTheHeaderRowFollowTheWorkspacesAndTheWindowButtons) {
    make().show(listIn(1, fourGroups()));
    present();
    auto& sidebar = *sidebar_;
    const auto laneTop = [&] { return boundsIn(sidebar.lane(), sidebar.ground()).y; };
    const auto footHeight = [&] { return boundsIn(sidebar.dots(), sidebar.ground()).height; };

    // The second argument is the place of the current workspace counted from 0, so (1, 0) shows W1
    // and (2, 1) shows W2. One workspace leaves nothing to switch between, and the foot has no
    // height.
    sidebar.show(testing::workspacesUpTo(1, 0));
    settle();
    EXPECT_EQ(footHeight(), 0);
    EXPECT_EQ(sidebar.workspaceName().label().get_text(), "W1");
    sidebar.show(testing::workspacesUpTo(2, 1));
    settle();
    EXPECT_EQ(footHeight(), 38);
    // The foot takes its 38 from the lane instead of lying over it, so the end of the list stays
    // in view.
    EXPECT_EQ(boundsIn(sidebar.lane(), sidebar.ground()).maxY(), sidebar.ground().get_height() - 38);
    EXPECT_EQ(sidebar.workspaceName().label().get_text(), "W2");

    // Whether the window buttons are shown, the height of the band, whether the sidebar is lifted
    // out of its place, and where the lane must then begin. With the buttons a band of 60 gives 52
    // and one of 40 gives 40; with no band the lane starts at 52 in place and at 49 when lifted.
    struct Case {
        bool lights;
        double band;
        bool lifted;
        double top;
    };
    Gtk::Window floating;
    auto* container = Gtk::make_managed<Gtk::Box>();
    floating.set_child(*container);
    floating.set_default_size(298, 500);
    for (const Case& c : {Case{true, 60, false, 52}, Case{true, 40, false, 40}, Case{false, 0, false, 52},
                          Case{false, 0, true, 49}}) {
        SCOPED_TRACE(std::to_string(c.lights) + " " + std::to_string(c.band) + " " + std::to_string(c.lifted));
        sidebar.setHeaderBand(c.band);
        sidebar.theHeaderFollowsTheLights(c.lights);
        if (c.lifted) {
            // Lifting moves the ground out of the sidebar's own widget into another container.
            // Positions are measured in the ground, so the same checks serve both places.
            sidebar.lift(*container);
            floating.present();
        }
        ASSERT_TRUE(spinUntil([&] { return sidebar.ground().get_width() > 0 && laneTop() == c.top; }, 2s))
            << laneTop();
        const Rect name = boundsIn(sidebar.workspaceName(), sidebar.ground());
        EXPECT_NEAR(name.y + name.height / 2, 25.75, 0.5);
        // The name moves right to clear the buttons: it begins at 96 - 6 = 90 with them and at 13
        // - 6 = 7 without.
        EXPECT_EQ(name.x, (c.lights ? 96 : 13) - 6);
    }
    // Brings the ground back before the floating window is destroyed, so it does not go down with
    // that window's children.
    sidebar.lower();
    EXPECT_EQ(sidebar.ground().get_parent(), &sidebar.widget());
    floating.destroy();
}

TEST_F(SessionSidebarWindowTests, AnotherInterfaceSizeBuildsEveryViewAgainOnce) {
    make().show(listIn(1, fourGroups()));
    present();
    const SidebarRowView* row = sidebar_->drawn()[0].rows[0];
    const SidebarHeaderView* header = sidebar_->drawn()[0].header.get();
    // Setting the size already in force must rebuild nothing, so the plain pointers still match;
    // both views live throughout, and no address can have been reused.
    InterfaceSize::shared().set(InterfaceScale{100});
    EXPECT_EQ(sidebar_->drawn()[0].rows[0], row);
    EXPECT_EQ(sidebar_->drawn()[0].header.get(), header);
    const WeakWidget<SidebarRowView> oldRow(*sidebar_->drawn()[0].rows[0]);
    const WeakWidget<SidebarHeaderView> oldHeader(*sidebar_->drawn()[0].header);
    InterfaceSize::shared().set(InterfaceScale{150});
    // Checked before the main loop runs again: set() itself replaces the views, so pointers to
    // rows and headers are stale as soon as it returns.
    EXPECT_EQ(oldRow.get(), nullptr);
    EXPECT_EQ(oldHeader.get(), nullptr);
    settle();
    EXPECT_EQ(headerTops(), (std::vector<double>{9, 135, 222, 387}));
    shoot("sidebar-four-groups-150");
}

// The menu's items in order as GTK shows them: our own rows' labels, and "|" where a section after
// the first begins, which GTK sets off with a divider.
std::vector<std::string> itemsOf(Gtk::PopoverMenu& menu) {
    std::vector<std::string> items;
    int sections = 0;
    testing::eachWidget(GTK_WIDGET(menu.gobj()), [&](GtkWidget* widget) {
        // GTK nests the sections in a box of the same type. The first box met is the menu's own
        // and the second is the first section, so a divider is due from the third on. A menu with
        // two sections has three such boxes and gives one "|".
        if (std::string(G_OBJECT_TYPE_NAME(widget)) == "GtkMenuSectionBox" && ++sections > 2)
            items.push_back("|");
        else if (GTK_IS_BUTTON(widget) && gtk_widget_has_css_class(widget, "lumvane-menu-row")) {
            std::string text;
            // Joins the labels of a row that have text with single spaces, so a title and its
            // chord read as one string. Empty labels are passed over and leave no stray space.
            testing::eachWidget(widget, [&](GtkWidget* inner) {
                if (GTK_IS_LABEL(inner) && *gtk_label_get_text(GTK_LABEL(inner)) != '\0')
                    text += (text.empty() ? "" : " ") + std::string(gtk_label_get_text(GTK_LABEL(inner)));
            });
            items.push_back(text);
        }
    });
    return items;
}

TEST_F(SessionSidebarWindowTests, TheWorkspaceMenuListsTheWorkspacesThenItsCommands) {
    make().show(listIn(1, fourGroups()));
    present();
    auto& name = sidebar_->workspaceName();
    sidebar_->show(testing::workspacesUpTo(2, 1));
    auto menu = name.theMenu();
    const auto& labels = KeyboardLabels::current();
    // An item's title, then its chord when the action has one.
    const auto item = [&](const std::string& title, Action action) {
        const auto bound = Keymap::standard()[action];
        return bound ? title + " " + labels.text(*bound) : title;
    };
    // The current workspace carries a tick before its name, and the command for a new workspace
    // belongs to the first section, with the settings alone in the second.
    EXPECT_EQ(itemsOf(*menu),
              (std::vector<std::string>{item("W1", Action::selectWorkspace1), item("\u2713 W2", Action::selectWorkspace2),
                                        item(menuItemTitle(Action::newWorkspace), Action::newWorkspace), "|",
                                        item(menuItemTitle(Action::workspaceSettings), Action::workspaceSettings)}));

    sidebar_->show(testing::workspacesUpTo(10, 0));
    // The menu is asked for again after the change, so the ten workspaces are read from a menu
    // made for them and not from the earlier one.
    const auto many = itemsOf(*name.theMenu());
    ASSERT_GE(many.size(), 10u);
    EXPECT_EQ(many[8], item("W9", Action::selectWorkspace9));
    EXPECT_EQ(many[9], "W10") << "no key goes to a tenth workspace";

    std::vector<Uuid> went;
    sidebar_->goToWorkspace = [&](const Uuid& workspace) { went.push_back(workspace); };
    auto shown = name.theMenu();
    shown->set_parent(name);
    // Rows with an action name work through GTK's actions. This looks for the first row without
    // one, which acts through its own click handler, and clicks it; stopping there leaves one
    // workspace in went.
    for (auto* row : testing::widgetsOfType<Gtk::Button>(*shown))
        if (row->has_css_class("lumvane-menu-row") && row->get_action_name().empty()) {
            g_signal_emit_by_name(row->gobj(), "clicked");
            break;
        }
    EXPECT_EQ(went, std::vector<Uuid>{testing::workspaceID(1)});
}

} // namespace
} // namespace lumvane

namespace lumvane {
namespace {

// Pictures for a person to look at (with LUMVANE_SIDEBAR_SHOTS naming a folder): three projects
// with seven sessions under two workspaces, the second current, at 100 % and 150 %.
TEST_F(SessionSidebarWindowTests, ThreeProjectsUnderTwoWorkspacesAtBothSizes) {
    for (const int percent : {100, 150}) {
        SCOPED_TRACE(percent);
        InterfaceSize::shared().set(InterfaceScale{percent});
        auto groups = std::vector<ProjectSessions>{group(1, {1, 2, 3}), group(2, {4, 5}), group(3, {6, 7})};
        (void)groups[0].sessions[1].waiting(true);
        auto& sidebar = make();
        // Two ways of counting meet here: listIn() takes the workspace's number, 2, and
        // workspacesUpTo() the place of the current one from 0, which is 1. Both mean the second
        // workspace.
        sidebar.show(listIn(2, groups));
        sidebar.show(testing::workspacesUpTo(2, 1));
        sidebar.setHeaderBand(52);
        sidebar.theHeaderFollowsTheLights(false);
        sidebar.selected = SidebarSelection::session(id(4));
        present();
        sidebar.showSelection();
        settle();
        EXPECT_EQ(sidebar.dots().count(), 2u);
        // The foot grows with the interface size while the lane's top below stays at the 52 given
        // as the header band, at both sizes.
        EXPECT_EQ(boundsIn(sidebar.dots(), sidebar.ground()).height, InterfaceScale{percent}.scaled(38));
        EXPECT_EQ(boundsIn(sidebar.lane(), sidebar.ground()).y, 52);
        // Session 4 is the first of the second project, so the mark must be on that group's first
        // row.
        EXPECT_TRUE(sidebar.drawn()[1].rows[0]->isCurrent());
        shoot("sidebar-two-workspaces-" + std::to_string(percent));
        close();
    }
}

} // namespace
} // namespace lumvane
