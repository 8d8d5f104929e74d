// The folding of the list's groups in a real window, sampled on a clock of the test's own: how far
// a group stands shut at chosen moments of its movement, read from the body's allocation, what
// collapsed.json holds after each toggle, and how a rebuild or another workspace meets a movement.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include <gtkmm/settings.h>

#include "Lumvane/Sidebar/SessionSidebar.h"
#include "Support/FileContents.h"
#include "Support/SidebarListBuilders.h"
#include "Support/SidebarOnAClock.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using testing::fourGroups;
using testing::id;
using testing::listIn;

// The four groups as workspace 1 or 2 shows them: both workspaces hold the same projects.
SessionList inWorkspace(std::uint8_t current) {
    std::vector<Uuid> projects;
    for (const auto& each : fourGroups())
        projects.push_back(each.project.id);
    const std::vector<Workspace> both{Workspace(testing::workspaceID(1), "", projects),
                                      Workspace(testing::workspaceID(2), "", projects)};
    const auto workspaces = WorkspaceList::restoring(both, testing::workspaceID(current));
    return SessionList(fourGroups(), &*workspaces, nullptr, JoinedRows{});
}

class SidebarFoldWindowTests : public testing::SidebarOnAClock {
protected:
    static void SetUpTestSuite() {
        testing::startGtk();
        Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = true;
    }

    const SessionSidebar::DrawnGroup& drawn(std::uint8_t project) const {
        for (const auto& each : sidebar_->drawn())
            if (each.key == id(static_cast<std::uint8_t>(100 + project)).uuidString())
                return each;
        throw std::logic_error("no such group");
    }
    double closure(std::uint8_t project) const { return sidebar_->closure(drawn(project).key); }
    int bodyHeight(std::uint8_t project) const { return drawn(project).body->get_height(); }
    bool remembered(std::uint8_t project) const {
        return testing::contents(collapsedPath()).find(id(static_cast<std::uint8_t>(100 + project)).uuidString()) !=
               std::string::npos;
    }
};

// Half-way the group is half shut; turned back there, it opens from that half, not from shut. The
// fold takes its 0.18 s whether or not the desktop's animations are on.
TEST_F(SidebarFoldWindowTests, ToggledTwiceWithinTheMovementAGroupTurnsBackFromWhereItStands) {
    for (const bool animations : {true, false}) {
        SCOPED_TRACE(animations ? "animations on" : "animations off");
        Gtk::Settings::get_default()->property_gtk_enable_animations() = animations;
        present(listIn(1, fourGroups()));
        ASSERT_EQ(bodyHeight(3), 78);

        sidebar_->toggleProject(id(103));
        EXPECT_TRUE(sidebar_->isShut(drawn(3).key));
        EXPECT_TRUE(remembered(3)) << "collapsed.json follows the toggle at once";
        EXPECT_EQ(closure(3), 0) << "nothing moves before time passes";
        at(45ms);
        EXPECT_DOUBLE_EQ(closure(3), 0.125);
        at(90ms);
        EXPECT_DOUBLE_EQ(closure(3), 0.5);
        EXPECT_EQ(bodyHeight(3), 39);
        if (animations)
            testing::sidebarShot("sidebar-fold-half");
        EXPECT_EQ(closure(1), 0) << "the other groups stay open";

        sidebar_->toggleProject(id(103));
        EXPECT_FALSE(sidebar_->isShut(drawn(3).key));
        EXPECT_FALSE(remembered(3));
        at(90ms + 45ms);
        EXPECT_DOUBLE_EQ(closure(3), 0.5 - 0.125 * 0.5);
        EXPECT_EQ(bodyHeight(3), std::lround(78 * (1 - 0.4375)));
        at(90ms + 180ms);
        EXPECT_EQ(closure(3), 0);
        EXPECT_FALSE(sidebar_->folding().isMoving());
        EXPECT_EQ(bodyHeight(3), 78);
        TearDown();
    }
}

// A rebuild mid-movement keeps the moving group where it stands and carries the movement on; a
// group whose fold the rebuild had to drop starts open, where it now belongs.
TEST_F(SidebarFoldWindowTests, ARebuildInTheMiddleOfAMovementCarriesItOn) {
    present(listIn(1, fourGroups()));
    sidebar_->toggleProject(id(103));
    sidebar_->toggleProject(id(104));
    at(90ms);
    ASSERT_DOUBLE_EQ(closure(3), 0.5);
    ASSERT_DOUBLE_EQ(closure(4), 0.5);

    auto groups = fourGroups();
    groups[0].sessions.push_back(testing::session(7));
    groups[3].sessions.clear();
    sidebar_->show(listIn(1, groups));
    EXPECT_EQ(sidebar_->drawn()[0].rows.size(), 3u) << "the list was built again";
    EXPECT_DOUBLE_EQ(closure(3), 0.5);
    EXPECT_EQ(closure(4), 0) << "its project lost its last session";
    EXPECT_FALSE(remembered(4));
    EXPECT_TRUE(sidebar_->folding().isMoving());

    // The movement starts again from where the groups stand, with a fresh 0.18 s.
    at(90ms + 90ms);
    EXPECT_DOUBLE_EQ(closure(3), 0.75);
    EXPECT_EQ(bodyHeight(3), std::lround(78 * 0.25));
    at(90ms + 180ms);
    EXPECT_EQ(closure(3), 1);
    EXPECT_EQ(bodyHeight(3), 0);
    EXPECT_FALSE(sidebar_->folding().isMoving());
}

// The same project is shut in one workspace and open in another, and stays so in collapsed.json
// for the next start; turning to another workspace ends a movement where the folds stand.
TEST_F(SidebarFoldWindowTests, FoldsArePerWorkspace) {
    present(inWorkspace(1));
    sidebar_->toggleProject(id(101));
    at(45ms);
    ASSERT_GT(closure(1), 0);

    sidebar_->show(inWorkspace(2));
    EXPECT_FALSE(sidebar_->folding().isMoving());
    EXPECT_FALSE(sidebar_->isShut(drawn(1).key));
    EXPECT_EQ(closure(1), 0);
    frames();
    EXPECT_EQ(bodyHeight(1), 52);

    sidebar_->show(inWorkspace(1));
    EXPECT_TRUE(sidebar_->isShut(drawn(1).key));
    EXPECT_EQ(closure(1), 1);
    const std::string stored = testing::contents(collapsedPath());
    EXPECT_NE(stored.find(testing::workspaceID(1).uuidString()), std::string::npos);
    EXPECT_EQ(stored.find(testing::workspaceID(2).uuidString()), std::string::npos);

    TearDown();
    present(inWorkspace(2));
    EXPECT_FALSE(sidebar_->isShut(drawn(1).key));
    sidebar_->show(inWorkspace(1));
    EXPECT_TRUE(sidebar_->isShut(drawn(1).key));
    frames();
    EXPECT_EQ(bodyHeight(1), 0);
}

} // namespace
} // namespace lumvane
