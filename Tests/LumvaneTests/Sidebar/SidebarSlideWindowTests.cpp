// The workspace slide in a real window, sampled on a clock of the test's own: the old list leaves
// with its very rows where they stood, neither picked nor read, while the new one comes in from
// the side; a second walk ends the first at once; with animations off, or with nothing to see,
// there is no slide at all. The pointer's clicks are the real pointer's (xdotool).

#include <gtest/gtest.h>

#include <chrono>

#include <gtkmm/adjustment.h>
#include <gtkmm/settings.h>

#include "Lumvane/Shell/WeakWidget.h"
#include "Lumvane/Sidebar/SessionSidebar.h"
#include "Support/AccessibleChecks.h"
#include "Support/SidebarListBuilders.h"
#include "Support/ScreenPointer.h"
#include "Support/SidebarOnAClock.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using testing::boundsIn;
using testing::group;
using testing::listIn;
using Arriving = WorkspaceSlide::Arriving;

// Twenty projects of one session each: taller than the window.
SessionList tallList(std::uint8_t workspace) {
    std::vector<ProjectSessions> groups;
    for (std::uint8_t number = 1; number <= 20; ++number)
        groups.push_back(group(number, {number}));
    return listIn(workspace, groups);
}

class SidebarSlideWindowTests : public testing::SidebarOnAClock {
protected:
    static void SetUpTestSuite() { testing::startGtkForAccessibilityChecks(); }

    SidebarRowView& row(std::uint8_t project) const {
        return *sidebar_->drawn()[static_cast<std::size_t>(project - 1)].rows.front();
    }
    const SidebarLeavingView* leaving() const { return sidebar_->slide().leaving(); }
    double columnX() const { return boundsIn(sidebar_->column(), sidebar_->lane()).x; }
    // Whatever the window would hand a click at the middle of the rectangle, given in the lane.
    Gtk::Widget* picked(const Rect& inLane) const {
        double x = 0, y = 0;
        sidebar_->lane().translate_coordinates(*window_, inLane.x + inLane.width / 2, inLane.y + inLane.height / 2, x, y);
        return window_->pick(x, y);
    }
};

// A list arriving from the trailing side starts 32 points off to the right and settles at 0; the
// old one, scrolled down, keeps its rows where they were and moves 32 points left as it fades.
TEST_F(SidebarSlideWindowTests, TheOldListLeavesWithItsRowsInPlace) {
    present(tallList(1));
    sidebar_->scroll().get_vadjustment()->set_value(200);
    frames();
    SidebarRowView& old = row(10);
    const Rect where = boundsIn(old, sidebar_->lane());
    ASSERT_GT(where.y, 0);
    ASSERT_LT(where.y, 400) << "the row shows, scrolled";
    const WeakWidget<SidebarRowView> oldRow(old);
    const WeakWidget<SidebarColumnView> oldColumn(sidebar_->column());

    sidebar_->slideTheList(Arriving::trailing);
    sidebar_->show(listIn(2, {group(30, {30})}));
    ASSERT_NE(leaving(), nullptr);
    EXPECT_EQ(&leaving()->column(), oldColumn.get()) << "the very column leaves, not a picture of it";
    EXPECT_TRUE(old.is_ancestor(const_cast<SidebarLeavingView&>(*leaving())));
    EXPECT_EQ(sidebar_->drawn().size(), 1u) << "the new list is built into a new column";
    EXPECT_NE(&sidebar_->column(), oldColumn.get());

    frames();
    EXPECT_EQ(boundsIn(old, sidebar_->lane()), where);
    EXPECT_EQ(columnX(), 32);
    EXPECT_EQ(sidebar_->slide().leavingAlpha(), 1);

    at(70ms);
    EXPECT_EQ(boundsIn(old, sidebar_->lane()), (Rect{where.x - 28, where.y, where.width, where.height}));
    EXPECT_EQ(columnX(), 4);
    testing::sidebarShot("sidebar-slide-half");
    EXPECT_DOUBLE_EQ(sidebar_->slide().leavingAlpha(), 0.125);
    EXPECT_NEAR(leaving()->get_opacity(), 0.125, 1.0 / 255) << "GTK keeps opacity in 255 steps";
    // Neither a click nor an assistive technology reaches the leaving rows.
    for (Gtk::Widget* hit = picked(boundsIn(old, sidebar_->lane())); hit != nullptr; hit = hit->get_parent())
        EXPECT_NE(hit, leaving());
    EXPECT_EQ(testing::stateMismatch(const_cast<SidebarLeavingView&>(*leaving()), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE),
              "");

    at(140ms);
    EXPECT_EQ(leaving(), nullptr);
    EXPECT_FALSE(sidebar_->slide().isSliding());
    EXPECT_EQ(sidebar_->lane().strip(), 0);
    EXPECT_EQ(columnX(), 0);
    EXPECT_EQ(oldRow.get(), nullptr) << "the old list's views go with the picture";
    EXPECT_EQ(oldColumn.get(), nullptr);
    EXPECT_EQ(boundsIn(row(1), sidebar_->lane()).y, 6 + 26) << "the new list stands at its top";
}

// The second walk ends the first at once: its picture and views gone, the strip starting again
// from the other side with the list that was arriving now leaving.
TEST_F(SidebarSlideWindowTests, TwoQuickWalksEndTheFirstAtOnce) {
    present(tallList(1));
    const WeakWidget<SidebarRowView> first(row(1));
    sidebar_->slideTheList(Arriving::trailing);
    sidebar_->show(listIn(2, {group(30, {30})}));
    at(30ms);
    ASSERT_NE(leaving(), nullptr);
    const WeakWidget<SidebarLeavingView> firstPicture(const_cast<SidebarLeavingView&>(*leaving()));
    const WeakWidget<SidebarColumnView> second(sidebar_->column());

    sidebar_->slideTheList(Arriving::leading);
    EXPECT_EQ(firstPicture.get(), nullptr);
    EXPECT_EQ(first.get(), nullptr);
    ASSERT_NE(leaving(), nullptr);
    EXPECT_EQ(&leaving()->column(), second.get());
    EXPECT_EQ(leaving()->departure(), 32);
    EXPECT_EQ(sidebar_->lane().strip(), -32);
    sidebar_->show(listIn(3, {group(31, {31})}));
    frames();
    EXPECT_EQ(columnX(), -32);
    EXPECT_EQ(boundsIn(leaving()->column(), sidebar_->lane()).x, 0);
}

// With animations off the new list simply replaces the old one in the same column; so it does
// where nothing could be seen: a list not in a window, or one not made yet.
TEST_F(SidebarSlideWindowTests, NoSlideWithAnimationsOffOrNothingToSee) {
    struct Case {
        const char* name;
        bool animations;
        bool inWindow;
    };
    for (const Case& c : {Case{"animations off", false, true}, Case{"not in a window", true, false}}) {
        SCOPED_TRACE(c.name);
        Gtk::Settings::get_default()->property_gtk_enable_animations() = c.animations;
        if (c.inWindow) {
            present(tallList(1));
        } else {
            make();
            sidebar_->show(tallList(1));
            sidebar_->widget();
        }
        const WeakWidget<SidebarColumnView> before(sidebar_->column());
        sidebar_->slideTheList(Arriving::trailing);
        sidebar_->show(listIn(2, {group(30, {30})}));
        EXPECT_EQ(leaving(), nullptr);
        EXPECT_FALSE(sidebar_->slide().isSliding());
        EXPECT_EQ(before.get(), &sidebar_->column());
        EXPECT_EQ(sidebar_->lane().strip(), 0);
        EXPECT_EQ(sidebar_->drawn().size(), 1u);
        TearDown();
    }
    make();
    sidebar_->slideTheList(Arriving::leading);
    EXPECT_FALSE(sidebar_->isLoaded());
    EXPECT_EQ(leaving(), nullptr);
}

// The real pointer on the display.
class SidebarSlidePointerWindowTests : public testing::SidebarOnAClock {
protected:
    static void SetUpTestSuite() { testing::startGtk(); }
    void TearDown() override {
        testing::xdotool("mouseup 1");
        SidebarOnAClock::TearDown();
    }
    void click(Gtk::Widget& view) {
        testing::xdotool("mousemove " + testing::onScreen(*window_, view, view.get_width() / 2.0, view.get_height() / 2.0));
        testing::spinFor(100ms);
        testing::xdotool("click 1");
    }
};

// A click on a row of the leaving list chooses nothing, while the arriving list's rows take theirs.
TEST_F(SidebarSlidePointerWindowTests, TheLeavingListTakesNoClick) {
    present(tallList(1));
    std::vector<Uuid> chosen;
    sidebar_->onChoose = [&](const Uuid& session) { chosen.push_back(session); };
    testing::xdotool("mousemove " + testing::onScreen(*window_, sidebar_->column(), 100, 100));
    ASSERT_TRUE(testing::spinUntil([&] { return window_->is_active(); }, 3s)) << "the window never became active";
    SidebarRowView& old = *sidebar_->drawn()[4].rows.front();

    sidebar_->slideTheList(Arriving::trailing);
    sidebar_->show(listIn(2, {group(30, {30})}));
    frames();
    ASSERT_NE(sidebar_->slide().leaving(), nullptr);
    ASSERT_GT(boundsIn(old, sidebar_->lane()).y, 100) << "below the arriving list";
    click(old);
    testing::spinFor(300ms);
    EXPECT_TRUE(chosen.empty());

    click(*sidebar_->drawn().front().rows.front());
    EXPECT_TRUE(testing::spinUntil([&] { return chosen == std::vector<Uuid>{testing::id(30)}; }, 3s));
    EXPECT_NE(sidebar_->slide().leaving(), nullptr) << "all along the slide";
}

} // namespace
} // namespace lumvane
