// Drags over the session list as its lane meets them, on a controller in a real window: what the
// lane answers a carried line or header and folders from a file manager at points read from the
// drawn lines' allocations, the insertion line, join ring and border it shows, what it hands on
// when the drag is dropped, and the fade of the lines under its top edge, read from its pixels.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <glibmm/spawn.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sidebar/SessionSidebar.h"
#include "Support/DragValues.h"
#include "Support/GtkLoop.h"
#include "Support/SidebarListBuilders.h"
#include "Support/SidebarMenus.h"
#include "Support/TemporaryFolder.h"
#include "Support/WidgetPicture.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using testing::boundsIn;
using testing::carriedValue;
using testing::filesValue;
using testing::group;
using testing::id;
using testing::listIn;
using Carried = SidebarDragging::Carried;

// No bit is set, which is how the lane refuses a place. A landing is answered with MOVE for the
// list's own lines and headers, and with COPY for folders.
constexpr auto none = Gdk::DragAction(0);

// The allocation is given in the parent's coordinates. The tests compare it with points measured
// in the column, so the insertion line and the join ring have to stay placed in those coordinates.
Rect allocationOf(const Gtk::Widget& widget) {
    const auto allocation = widget.get_allocation();
    return {static_cast<double>(allocation.get_x()), static_cast<double>(allocation.get_y()),
            static_cast<double>(allocation.get_width()), static_cast<double>(allocation.get_height())};
}

// A test builds its list with present, asks for landings through answerAt, then reads what is
// drawn through shownLine, shownRing and borderShows. A test that needs a second window calls
// TearDown itself before the next present. The records in taken_ and dropped_ are not emptied by
// that, so they span all windows of one test.
class SidebarLandingWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        testing::startGtk();
        Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = true;
    }

    // Some tests call this by hand and the framework then runs it once more at the end, so it has
    // to work with no window left. The window goes before the sidebar, because it holds the
    // sidebar's widget as its child.
    void TearDown() override {
        if (window_)
            window_->destroy();
        window_.reset();
        sidebar_.reset();
        // The interface size and the standing refusal are shared by the whole process. Without
        // these two calls a test run at 150 %, or one that ended on a refusal, would change the
        // start of the next.
        InterfaceSize::shared().set(InterfaceScale{});
        SidebarDragging::theDragHasEnded();
    }

    // The list in a window, every landing taken unless a test says otherwise; what is handed on is
    // kept.
    SessionSidebar& present(const SessionList& list, double height = 600) {
        // The folder belongs to the fixture and not to the sidebar, so a second present in the
        // same test is given the same collapsed.json path.
        sidebar_ = std::make_unique<SessionSidebar>(SessionSidebar::Inputs{}, sidebarMenus_.menus,
                                                    folder_.string() + "/collapsed.json");
        // takes_ is looked up at the moment of asking, so a test can exchange the owner's rule in
        // the middle of a drag without building the list again. An empty takes_ counts as a
        // refusal.
        sidebar_->wouldTakeDrop = [this](const SidebarDrop& drop) { return takes_ && takes_(drop); };
        // Returning true tells the lane that the drop was taken. The list itself is not changed
        // here, so the lines keep their places and points measured before a drop still hold after
        // it.
        sidebar_->takeTheDrop = [this](const SidebarDrop& drop) {
            taken_.push_back(drop);
            return true;
        };
        SidebarLaneView& lane = sidebar_->lane();
        // Plain files are left out and the folders keep the order in which they were carried. With
        // nothing but files the result is empty, which the lane has to treat as a refusal.
        lane.foldersWanted = [](const std::vector<FinderDrop::Item>& items) {
            std::vector<std::string> folders;
            for (const auto& item : items)
                if (item.isDirectory)
                    folders.push_back(item.path);
            return folders;
        };
        lane.onFoldersDropped = [this](const std::vector<std::string>& folders, std::int64_t position) {
            dropped_.emplace_back(folders, position);
        };
        sidebar_->show(list);
        window_ = std::make_unique<Gtk::Window>();
        window_->insert_action_group("app", sidebarMenus_.actions);
        window_->set_child(sidebar_->widget());
        window_->set_default_size(298, static_cast<int>(height));
        window_->present();
        // The column has no width until its first layout, and the tests take their points from
        // allocations, so nothing may be measured before this. EXPECT is used because ASSERT
        // cannot stand in a function that returns a value.
        EXPECT_TRUE(testing::spinUntil([&] { return sidebar_->column().get_width() > 0; }));
        settle();
        return *sidebar_;
    }

    // Running the loop for a moment lets GTK carry out the layout that a change asked for.
    // Visibility and allocations read without it could still be those from before the change.
    static void settle() { testing::spinFor(100ms); }

    // Both indices are checked: a group or line that was not drawn throws instead of reading past
    // the end.
    SidebarRowView& row(std::size_t group, std::size_t line) const { return *sidebar_->drawn().at(group).rows.at(line); }

    // A point of the column, in the lane's coordinates, as a drag over the lane reports it.
    Point inTheLane(Point column) const {
        // Column and lane differ once the list is scrolled, so a point measured on the drawn lines
        // has to be translated before the lane sees it. This works while both stand in the same
        // window.
        double x = 0, y = 0;
        sidebar_->column().translate_coordinates(sidebar_->lane(), column.x, column.y, x, y);
        return {x, y};
    }

    // Takes a point of the column, not of the lane, and settles before returning, so the insertion
    // line and the ring can be read straight afterwards.
    Gdk::DragAction answerAt(const Glib::ValueBase& value, Point column) {
        const auto action = sidebar_->lane().answer(value.gobj(), inTheLane(column));
        settle();
        return action;
    }

    // Visibility is asked first, because the allocation of a hidden line says nothing about the
    // current landing. No value therefore means that no line is drawn.
    std::optional<Rect> shownLine() const {
        const auto& line = sidebar_->insertionLine();
        return line.get_visible() ? std::optional(allocationOf(line)) : std::nullopt;
    }
    std::optional<Rect> shownRing() const {
        const auto& ring = sidebar_->joinRing();
        return ring.get_visible() ? std::optional(allocationOf(ring)) : std::nullopt;
    }
    bool borderShows() { return sidebar_->lane().dropBorder().get_visible(); }

    // Does nothing unless the variable names a folder. The picture is taken of the whole screen by
    // an outside program, so the window has to be settled before the call.
    static void shoot(const std::string& name) {
        if (const char* folder = std::getenv("LUMVANE_SIDEBAR_SHOTS"))
            Glib::spawn_command_line_sync("import -window root " + std::string(folder) + "/" + name + ".png");
    }

    // Declared ahead of sidebar_, as are the menus and the records its callbacks write to, so they
    // outlive it when the fixture is destroyed.
    testing::TemporaryFolder folder_;
    testing::SidebarMenus sidebarMenus_;
    std::function<bool(const SidebarDrop&)> takes_ = [](const SidebarDrop&) { return true; };
    std::vector<SidebarDrop> taken_;
    std::vector<std::pair<std::vector<std::string>, std::int64_t>> dropped_;
    std::unique_ptr<SessionSidebar> sidebar_;
    std::unique_ptr<Gtk::Window> window_;
};

// Two groups: P1 with lines t1, t2; P2 with t3.
SessionList twoGroups() { return listIn(1, {group(1, {1, 2}), group(2, {3})}); }

TEST_F(SidebarLandingWindowTests, ALineCarriedOverTheDrawnLinesLandsByTheirEdgeBandsAtEitherSize) {
    enum class Shows { line, ring };
    struct Case {
        int percent;
        std::size_t group, line;
        double intoTheLine; // from the line's top; negative from its bottom
        SidebarDrop drop;
        Shows shows;
    };
    // The carried line is t3 from the second group, so for most cases it comes from another group.
    // One case holds it over itself: the landing still answers a join there, and it is up to
    // wouldTakeDrop to turn it down.
    const Uuid carried = id(3);
    // The edge bands are 7 points at 100 %, 11 at 150 %.
    const Case cases[] = {
        {100, 0, 0, 1, SidebarDrop::session(carried, id(101), 0), Shows::line},
        {100, 0, 0, 6.5, SidebarDrop::session(carried, id(101), 0), Shows::line},
        {100, 0, 0, 7.5, SidebarDrop::join(carried, id(1)), Shows::ring},
        {100, 0, 0, -7.5, SidebarDrop::join(carried, id(1)), Shows::ring},
        {100, 0, 0, -6.5, SidebarDrop::session(carried, id(101), 1), Shows::line},
        {100, 0, 1, -1, SidebarDrop::session(carried, id(101), 2), Shows::line},
        {100, 1, 0, 13, SidebarDrop::join(carried, id(3)), Shows::ring},
        {150, 0, 0, 10.5, SidebarDrop::session(carried, id(101), 0), Shows::line},
        {150, 0, 0, 11.5, SidebarDrop::join(carried, id(1)), Shows::ring},
        {150, 0, 1, -11.5, SidebarDrop::join(carried, id(2)), Shows::ring},
        {150, 0, 1, -10.5, SidebarDrop::session(carried, id(101), 2), Shows::line},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.percent << "% line " << c.line << " of group " << c.group << " at "
                                          << c.intoTheLine);
        // Set before the list is built, so the lines are drawn and measured at this size from the
        // start.
        InterfaceSize::shared().set(InterfaceScale{c.percent});
        SessionSidebar& sidebar = present(twoGroups());
        SidebarRowView& target = row(c.group, c.line);
        const Rect bounds = boundsIn(target, sidebar.column());
        const double y = c.intoTheLine >= 0 ? bounds.minY() + c.intoTheLine : bounds.maxY() + c.intoTheLine;
        EXPECT_EQ(answerAt(carriedValue(Carried::session(carried)), {bounds.minX() + 40, y}), Gdk::DragAction::MOVE);
        // MOVE says no more than that something may land, so the landing is asked as well for the
        // exact drop. It takes the point in the column's coordinates, whereas the lane is given
        // its own.
        EXPECT_EQ(sidebar.landing().drop(Carried::session(carried), {bounds.minX() + 40, y}), c.drop);
        if (c.shows == Shows::ring) {
            // The pill is measured from the line's own corner, so the line's place in the column
            // is added to get the ring's rectangle.
            const Rect pill = target.pill();
            EXPECT_EQ(shownRing(), Rect(bounds.x + pill.x, bounds.y + pill.y, pill.width, pill.height));
            EXPECT_EQ(shownLine(), std::nullopt);
        } else {
            // Centred on the gap's edge: the top of the line it goes before, or the bottom of the last.
            const auto& into = std::get<SidebarDrop::Session>(c.drop.value);
            // The lines of a group follow each other without space and are equally high, so a gap
            // lies that many heights below the first line's top. For gap 2 with lines of 26 the
            // edge is 52 down, and the 2 point line starts at 51.
            const Rect first = boundsIn(row(c.group, 0), sidebar.column());
            const double edge = first.minY() + static_cast<double>(into.at) * first.height;
            EXPECT_EQ(shownLine(), Rect(8, edge - 1, sidebar.column().get_width() - 8, 2));
            EXPECT_EQ(shownRing(), std::nullopt);
        }
        EXPECT_FALSE(borderShows());
        // Ends this size's window and restores the standard size before the next case sets its
        // own.
        TearDown();
    }
}

TEST_F(SidebarLandingWindowTests, ProjectsLandBeforeAGroupInItsUpperHalfAfterItInItsLowerHalfAndAtTheEnd) {
    SessionSidebar& sidebar = present(listIn(1, {group(1, {1, 2}), group(2, {3}), group(3, {4})}));
    const auto headerOf = [&](std::size_t g) { return boundsIn(*sidebar.drawn()[g].header, sidebar.column()); };
    const auto bodyOf = [&](std::size_t g) { return boundsIn(*sidebar.drawn()[g].body, sidebar.column()); };
    // The middle is that of the whole group, from the top of its header to the bottom of its body,
    // not the middle of the header.
    const auto middleOf = [&](std::size_t g) { return (headerOf(g).minY() + bodyOf(g).maxY()) / 2; };
    struct Case {
        double y;
        std::int64_t gap;
        double line;
    };
    // One point below the first group's middle and one point above the second's both give gap 1,
    // drawn 3 points above the second header. Past the last group's middle, and 100 points below
    // the list, it is gap 3.
    const Case cases[] = {
        {headerOf(0).minY() + 1, 0, headerOf(0).minY() - 3},
        {middleOf(0) + 1, 1, headerOf(1).minY() - 3},
        {middleOf(1) - 1, 1, headerOf(1).minY() - 3},
        {middleOf(2) + 1, 3, bodyOf(2).maxY() + 3},
        {bodyOf(2).maxY() + 100, 3, bodyOf(2).maxY() + 3},
    };
    // The carried project is the second of the three. Gaps are counted with it still in the list,
    // so the end is gap 3 and not 2, and gap 1, its present place, is offered like the others.
    const Carried carried = Carried::project(id(102));
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "y " << c.y);
        EXPECT_EQ(answerAt(carriedValue(carried), {40, c.y}), Gdk::DragAction::MOVE);
        EXPECT_EQ(sidebar.landing().drop(carried, {40, c.y}), SidebarDrop::project(id(102), c.gap));
        // Allocations are whole numbers, so the expected top is rounded. After the last group the
        // line would start 2 points below the column's end, and it is moved up until its 2 points
        // fit.
        const auto line = shownLine();
        ASSERT_TRUE(line);
        // Kept inside the column, whose height ends with the last group.
        EXPECT_EQ(line->y, std::min(std::round(c.line - 1), sidebar.column().get_height() - 2.0));
        EXPECT_EQ(shownRing(), std::nullopt);
    }
}

TEST_F(SidebarLandingWindowTests, NoLandingOverAShutGroupBetweenGroupsOrWhereTheOwnerRefusesAndTheRefusalStands) {
    SessionSidebar& sidebar = present(listIn(1, {group(1, {1, 2}), group(2, {3})}));
    sidebar.toggleProject(id(101));
    ASSERT_TRUE(sidebar.isShut(id(101).uuidString()));
    // The fold runs on the real clock here. The second group moves up while the first one shuts,
    // so the points below are measured after the body has reached no height.
    ASSERT_TRUE(testing::spinUntil([&] { return sidebar.drawn()[0].body->get_height() == 0; })) << "the fold lands";
    settle();
    const Glib::ValueBase line = carriedValue(Carried::session(id(3)));
    const Rect shutHeader = boundsIn(*sidebar.drawn()[0].header, sidebar.column());
    const Rect openHeader = boundsIn(*sidebar.drawn()[1].header, sidebar.column());
    const Rect open = boundsIn(row(1, 0), sidebar.column());
    struct Case {
        const char* where;
        double y;
    };
    const Case cases[] = {{"the shut group's header", shutHeader.minY() + 13},
                          {"between the groups", openHeader.minY() - 3},
                          {"the open group's header", openHeader.minY() + 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(answerAt(line, {40, c.y}), none);
        EXPECT_TRUE(SidebarDragging::aRefusalIsStanding());
        EXPECT_EQ(shownLine(), std::nullopt);
        EXPECT_EQ(shownRing(), std::nullopt);
    }

    // A place the owner takes clears the refusal; one it refuses sets it again.
    EXPECT_EQ(answerAt(line, {40, open.minY() + 13}), Gdk::DragAction::MOVE);
    EXPECT_FALSE(SidebarDragging::aRefusalIsStanding());
    EXPECT_TRUE(shownRing());
    // From here joins are refused and insertions are taken. The same line therefore answers
    // differently at 13 points, its middle, and at 2 points, inside the edge band.
    takes_ = [](const SidebarDrop& drop) { return !std::holds_alternative<SidebarDrop::Join>(drop.value); };
    EXPECT_EQ(answerAt(line, {40, open.minY() + 13}), none);
    EXPECT_TRUE(SidebarDragging::aRefusalIsStanding());
    EXPECT_EQ(shownRing(), std::nullopt);
    EXPECT_EQ(answerAt(line, {40, open.minY() + 2}), Gdk::DragAction::MOVE);
    EXPECT_FALSE(SidebarDragging::aRefusalIsStanding());
    EXPECT_TRUE(shownLine());
    // The last answer, at the edge, was a landing, yet the drop in the middle fails. The lane
    // works the landing out again from the drop's own point and asks the owner once more.
    EXPECT_FALSE(sidebar.lane().perform(line.gobj(), inTheLane({40, open.minY() + 13})));
    EXPECT_TRUE(taken_.empty());

    // An owner that never said what it takes takes nothing.
    sidebar.wouldTakeDrop = nullptr;
    EXPECT_EQ(answerAt(line, {40, open.minY() + 2}), none);
    EXPECT_EQ(shownLine(), std::nullopt);
    // Nothing loaded yet, or a value of no use, is no landing.
    EXPECT_EQ(sidebar.lane().answer(nullptr, {40, 40}), none);
    EXPECT_FALSE(sidebar.lane().perform(nullptr, {40, 40}));
}

// The carried line is t1, which stands in the group it is dropped on. Behind t2 it lands at gap 2,
// counted with t1 still in its old place.
TEST_F(SidebarLandingWindowTests, ADroppedLineIsHandedOnAndAJoinKeepsTheCarriedLineFromBeingChosen) {
    SessionSidebar& sidebar = present(twoGroups());
    const Rect second = boundsIn(row(0, 1), sidebar.column());
    const Glib::ValueBase line = carriedValue(Carried::session(id(1)));
    ASSERT_EQ(answerAt(line, {40, second.maxY() - 2}), Gdk::DragAction::MOVE);
    ASSERT_TRUE(shownLine());
    EXPECT_TRUE(sidebar.lane().perform(line.gobj(), inTheLane({40, second.maxY() - 2})));
    // The mark is set on the carried line's own row, not on the row it is dropped on. An insertion
    // leaves it unset, so the carried line may still be chosen when its drag ends.
    EXPECT_FALSE(row(0, 0).joinWasAccepted);
    EXPECT_TRUE(sidebar.lane().perform(line.gobj(), inTheLane({40, second.minY() + 13})));
    EXPECT_TRUE(row(0, 0).joinWasAccepted);
    EXPECT_EQ(taken_, (std::vector{SidebarDrop::session(id(1), id(101), 2), SidebarDrop::join(id(1), id(2))}));
    settle();
    EXPECT_EQ(shownLine(), std::nullopt) << "the drop leaves nothing drawn";
    EXPECT_EQ(shownRing(), std::nullopt);

    // The ring is brought back first, so that the leaving has something to clear.
    ASSERT_EQ(answerAt(line, {40, second.minY() + 13}), Gdk::DragAction::MOVE);
    sidebar.lane().theDragHasLeft(line.gobj());
    settle();
    EXPECT_TRUE(SidebarDragging::aRefusalIsStanding()) << "a line of the list outside it is refused";
    EXPECT_EQ(shownRing(), std::nullopt);
}

TEST_F(SidebarLandingWindowTests, FoldersOverAnEmptyListLightItsBorderAndLandFirstAndBetweenGroupsAtTheLine) {
    // A folder apart from the fixture's own, so collapsed.json does not stand among the carried
    // files.
    testing::TemporaryFolder files;
    const auto one = files.path() / "one", two = files.path() / "two", note = files.path() / "note.txt";
    std::filesystem::create_directories(one);
    std::filesystem::create_directories(two);
    { std::ofstream(note) << "x"; }
    // The note comes first in the value, so the expected lists also show that leaving it out does
    // not disturb the order of the two folders.
    const Glib::ValueBase folders = filesValue({note, one, two});

    SessionSidebar& empty = present(listIn(1, {}));
    EXPECT_EQ(answerAt(folders, {40, 40}), Gdk::DragAction::COPY);
    EXPECT_TRUE(borderShows());
    EXPECT_EQ(shownLine(), std::nullopt);
    const auto border = empty.lane().dropBorder().drawnRect(empty.lane().get_width(), empty.lane().get_height());
    ASSERT_TRUE(border);
    EXPECT_EQ(border->x, 9);
    EXPECT_EQ(border->maxX(), empty.lane().get_width() - 1) << "the border keeps to the rows' trailing edge";
    shoot("landing-folders-empty");
    // With no groups drawn there is no gap to choose between, so a point well inside the lane
    // lands at position 0.
    EXPECT_TRUE(empty.lane().perform(folders.gobj(), {40, 40}));
    EXPECT_FALSE(borderShows());
    TearDown();

    SessionSidebar& sidebar = present(twoGroups());
    const Rect second = boundsIn(*sidebar.drawn()[1].header, sidebar.column());
    // Two points into the header is the upper half of the second group, hence gap 1. The line is
    // centred 3 points above the header, and being 2 high it starts 4 above.
    EXPECT_EQ(answerAt(folders, {40, second.minY() + 2}), Gdk::DragAction::COPY);
    EXPECT_FALSE(borderShows());
    const auto line = shownLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->y, second.minY() - 3 - 1);
    shoot("landing-folders-between");
    EXPECT_TRUE(sidebar.lane().perform(folders.gobj(), inTheLane({40, second.minY() + 2})));
    EXPECT_EQ(shownLine(), std::nullopt);
    // The first entry comes from the empty list's window and the second from this one.
    EXPECT_EQ(dropped_, (std::vector<std::pair<std::vector<std::string>, std::int64_t>>{
                            {{one.string(), two.string()}, 0}, {{one.string(), two.string()}, 1}}));

    // Files without a folder to be had are refused and draw nothing.
    const Glib::ValueBase noFolder = filesValue({note});
    EXPECT_EQ(answerAt(noFolder, {40, second.minY() + 2}), none);
    EXPECT_EQ(shownLine(), std::nullopt);
    EXPECT_FALSE(borderShows());
    EXPECT_FALSE(sidebar.lane().perform(noFolder.gobj(), {40, 40}));
    EXPECT_EQ(dropped_.size(), 2u);
}

// A current line scrolled so that its top stands 10 points above the lane's: drawn with the fade,
// each probed pixel is the ground laid over the line as drawn without it, by the fade's share at
// that depth.
TEST_F(SidebarLandingWindowTests, ALineHalfUnderTheTopEdgeFadesFromTheGroundAtTheEdgeToItselfTwelvePointsBelow) {
    // Twelve lines with ids from 4 to 18, no two alike. Together with their headers they are
    // higher than the 300 point window, which the list needs in order to scroll.
    std::vector<ProjectSessions> groups;
    for (std::uint8_t g = 1; g <= 4; ++g)
        groups.push_back(group(g, {static_cast<std::uint8_t>(4 * g), static_cast<std::uint8_t>(4 * g + 1),
                                   static_cast<std::uint8_t>(4 * g + 2)}));
    SessionSidebar& sidebar = present(listIn(1, groups), 300);
    // Session 5 is the second line of the first group. Being current gives it a pill, so there is
    // colour under the probes instead of an empty ground.
    sidebar.selected = SidebarSelection::session(id(5));
    sidebar.showSelection();
    SidebarLaneView& lane = sidebar.lane();
    ASSERT_TRUE(lane.fadesUnderTheBand());
    const Rect line = boundsIn(row(0, 1), sidebar.column());
    // The adjustment holds its value within what can be scrolled. A list too short would stop
    // earlier, and the check on -10 would catch it.
    sidebar.scroll().get_vadjustment()->set_value(line.minY() + 10);
    settle();
    ASSERT_EQ(boundsIn(row(0, 1), lane).minY(), -10);

    // The same widget is pictured twice at the same scroll position, with the fade and without, so
    // the fade is the one difference between the pictures.
    const auto faded = testing::WidgetPicture::of(lane);
    lane.setFadesUnderTheBand(false);
    settle();
    const auto plain = testing::WidgetPicture::of(lane);
    lane.setFadesUnderTheBand(true);
    settle();
    const Gdk::RGBA ink = SidebarLaneView::fadeInk(false);
    // The order is blue, green, red, alpha, to match the channels of the pictures. The ground is
    // opaque, so its alpha is 255 and the same mixing holds for all four.
    const std::array<double, 4> ground{ink.get_blue() * 255, ink.get_green() * 255, ink.get_red() * 255, 255};
    const double x = 20;
    for (const double depth : {0.0, 6.0, 12.0}) {
        SCOPED_TRACE(::testing::Message() << "depth " << depth);
        // With a depth of 12 the first pixel shows 0.5/12, about 4 %, of the line and the one at 6
        // shows 6.5/12, about 54 %. At 12 the quotient passes 1 and is capped, which leaves the
        // line as it is.
        const double share = std::min((depth + 0.5) / SidebarLaneView::fadeDepth, 1.0); // of the line, at the pixel's middle
        const auto under = plain.at(x, depth);
        ASSERT_GT(under[3], 0) << "the current line's pill lies under the probe";
        const auto seen = faded.at(x, depth);
        for (std::size_t channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(seen[channel], ground[channel] * (1 - share) + under[channel] * share, 3) << "channel " << channel;
    }
    // Guards against a fade that draws nothing: two equal pictures would still pass the probe at
    // depth 12.
    EXPECT_NE(faded.at(x, 6)[3], plain.at(x, 6)[3]) << "the fade changes what is seen";
    EXPECT_EQ(faded.at(x, 20), plain.at(x, 20)) << "nothing is faded below its depth";
    shoot("landing-fade");
}

} // namespace
} // namespace lumvane
