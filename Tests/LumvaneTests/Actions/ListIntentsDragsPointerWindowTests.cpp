// Drags by the real pointer (xdotool) over the running program's list, dropped where the lane shows
// the landing: a line into the gap below another line, which reorders the sessions and is written
// to sessions.json; a line onto another line, which rings it and joins the two rows; and folders
// from a second program offering them as a file manager does, which become projects where the
// line showed. The shells run on through all of them (these tests run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>


#include "Lumvane/Sidebar/SidebarDragging.h"
#include "LumvaneCore/Sessions/SessionStore.h"
#include "Support/DelegateSessions.h"
#include "Support/FileManagerDragging.h"
#include "Support/ScreenPointer.h"
#include "Support/TwoProjectsHome.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace lumvane::testing;
using namespace std::chrono_literals;

class ListIntentsDragsPointerWindowTests : public TwoProjectsHome {
protected:
    void TearDown() override {
        xdotool("mouseup 1");
        TwoProjectsHome::TearDown();
    }

    // Sessions 1 and 2 in app, 3 in other.
    void storeThreeSessions() { store({terminal(1, app()), terminal(2, app()), terminal(3, other())}); }

    // The list shown with the first line current, the shells of the sessions started.
    void showTheList(AppDelegate& delegate) {
        MainWindow& window = *delegate.window();
        if (window.split().isCollapsed())
            window.split().showTheList(true, false);
        for (const auto& each : delegate.model().sessions())
            shells_[each->session.id] = started(each);
        EXPECT_TRUE(delegate.model().select(id(1)));
        delegate.actions()->routines.refresh();
        SessionSidebar& sidebar = window.sidebar();
        EXPECT_TRUE(spinUntil([&] { return sidebar.drawn().size() == 2 && sidebar.column().get_width() > 0; }));
        spinFor(100ms);
    }

    static SidebarRowView& line(AppDelegate& delegate, std::size_t index) {
        return *delegate.window()->sidebar().drawn().at(0).rows.at(index);
    }

    // Presses on the line, carries it until the lane shows `shown`, and lets go there.
    static void carry(MainWindow& window, SidebarRowView& line, SidebarRowView& onto, double intoTheLine,
                      const std::function<bool()>& shown) {
        xdotool("mousemove " + onScreen(window, line, 60, 13));
        spinFor(60ms);
        xdotool("mousedown 1");
        spinFor(60ms);
        xdotool("mousemove " + onScreen(window, line, 60, 20));
        ASSERT_TRUE(spinUntil([&] { return line.isBeingCarried(); }, 2s));
        // GDK takes a few moves to hand the drag to the lane and load what it carries.
        for (int move = 0; move < 40 && !shown(); ++move) {
            xdotool("mousemove " + onScreen(window, onto, 60 + move % 2, intoTheLine));
            spinFor(50ms);
        }
        ASSERT_TRUE(shown());
        xdotool("mouseup 1");
    }

    void expectTheShellsRunOn(AppDelegate& delegate) const {
        ASSERT_FALSE(shells_.empty());
        for (const auto& [each, pid] : shells_) {
            SCOPED_TRACE(each.shownText());
            EXPECT_EQ(session(delegate, each)->tenure().started->pid, pid);
            EXPECT_TRUE(alive(pid));
        }
    }

    std::map<Uuid, pid_t> shells_;
};

TEST_F(ListIntentsDragsPointerWindowTests, ALineCarriedIntoTheGapBelowAnotherReordersTheSessions) {
    storeThreeSessions();
    run([&](AppDelegate& delegate) {
        showTheList(delegate);
        SessionSidebar& sidebar = delegate.window()->sidebar();
        SidebarRowView& second = line(delegate, 1);
        ASSERT_EQ(line(delegate, 0).line().focus(), id(1));
        carry(*delegate.window(), line(delegate, 0), second, second.get_height() - 3,
              [&] { return sidebar.insertionLine().get_visible() && !sidebar.joinRing().get_visible(); });
        ASSERT_TRUE(spinUntil([&] { return order(delegate) == ids({2, 1, 3}); }, 3s));
        EXPECT_TRUE(spinUntil([&] { return !sidebar.insertionLine().get_visible(); }));
        EXPECT_TRUE(delegate.model().joined().trees.empty());
        EXPECT_EQ(sidebar.drawn()[0].rows[0]->line().focus(), id(2)) << "the list shows the new order";
        expectTheShellsRunOn(delegate);
    });
    SessionStore written(SessionStore::defaultPath());
    std::vector<Uuid> stored;
    for (const auto& each : written.sessions())
        stored.push_back(each.id);
    EXPECT_EQ(stored, ids({2, 1, 3}));
}

TEST_F(ListIntentsDragsPointerWindowTests, ALineCarriedOntoAnotherRingsItAndJoinsTheirRows) {
    storeThreeSessions();
    run([&](AppDelegate& delegate) {
        showTheList(delegate);
        SessionSidebar& sidebar = delegate.window()->sidebar();
        SidebarRowView& first = line(delegate, 0);
        std::optional<Rect> ringed;
        carry(*delegate.window(), line(delegate, 1), first, 13, [&] {
            if (!sidebar.joinRing().get_visible())
                return false;
            const auto allocation = sidebar.joinRing().get_allocation();
            ringed = Rect(allocation.get_x(), allocation.get_y(), allocation.get_width(), allocation.get_height());
            return true;
        });
        ASSERT_TRUE(ringed);
        EXPECT_EQ(ringed->y, boundsIn(first, sidebar.column()).y + first.pill().y) << "round the line dropped onto";
        EXPECT_FALSE(sidebar.insertionLine().get_visible());
        ASSERT_TRUE(spinUntil([&] { return delegate.model().joined().trees.size() == 1; }, 3s));
        EXPECT_EQ(delegate.model().joined().trees.front().panes(), ids({2, 1})) << "the carried line joins first";
        EXPECT_TRUE(spinUntil([&] { return !sidebar.joinRing().get_visible(); }));
        EXPECT_EQ(sidebar.drawn()[0].rows.size(), 1u) << "one line for the joined row";
        expectTheShellsRunOn(delegate);
    });
}

// Of the folders offered, the one already a project here and the plain file are left out.
TEST_F(ListIntentsDragsPointerWindowTests, FoldersDraggedInFromAFileManagerBecomeProjectsWhereTheLineShowed) {
    store({terminal(1, app()), terminal(2, other())});
    const std::filesystem::path fresh = home() / "fresh", notes = home() / "notes.txt";
    std::filesystem::create_directories(fresh);
    std::ofstream(notes) << "text";
    run([&](AppDelegate& delegate) {
        showTheList(delegate);
        MainWindow& window = *delegate.window();
        SessionSidebar& sidebar = window.sidebar();
        ASSERT_TRUE(beginDraggingFiles({fresh, app(), notes}));
        // Just inside the second group's header, in its upper half: the gap before it.
        SidebarHeaderView& second = *sidebar.drawn()[1].header;
        for (int move = 0; move < 40 && !sidebar.insertionLine().get_visible(); ++move) {
            xdotool("mousemove " + onScreen(window, second, 60 + move % 2, 2));
            spinFor(50ms);
        }
        ASSERT_TRUE(sidebar.insertionLine().get_visible());
        EXPECT_FALSE(sidebar.lane().dropBorder().get_visible()) << "the line, not the border, shows the place";
        xdotool("mouseup 1");
        auto& projects = delegate.model().projects();
        ASSERT_TRUE(spinUntil([&] { return delegate.model().list().groups.size() == 3; }, 3s));
        const auto& groups = delegate.model().list().groups;
        EXPECT_EQ(groups[0].id, projects.projectFor(app().string())->id);
        ASSERT_TRUE(projects.projectFor(fresh.string()));
        EXPECT_EQ(groups[1].id, projects.projectFor(fresh.string())->id);
        EXPECT_EQ(groups[2].id, projects.projectFor(other().string())->id);
        EXPECT_TRUE(spinUntil([&] { return sidebar.drawn().size() == 3 && !sidebar.insertionLine().get_visible(); }));
        expectTheShellsRunOn(delegate);
    });
}

} // namespace
} // namespace lumvane
