// The main split in a real window, with a stand-in for the list column: the column's width from
// sidebar.json, its four ways of showing and hiding, its holding rule and its collapse when the
// window gets too narrow; its width edited by keyboard and set by assistive technologies.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>
#include <nlohmann/json.hpp>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/MainSplit.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "LumvaneCore/Commands/LocalControlPress.h"
#include "Support/GtkLoop.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;
using Code = LocalControlPress::Code;

constexpr double detailMinimum = 400;

TEST(MainSplitTests, TheColumnKeepsItsWidthWhileItFitsAndGivesWayToThePanesWhenItDoesNot) {
    using Hold = MainSplit::ColumnHold;
    struct Case { double room; double kept; Hold hold; };
    const Case cases[] = {
        {1000, 298, {298, 298, 200}},  // fits
        {1000, 599, {599, 599, 200}},  // just fits
        {1000, 600, {180, 600, 300}},  // exactly the room left: gives way
        {650, 298, {180, 250, 300}},   // the panes' minimum takes what the column wanted
        {500, 298, {180, 180, 300}},   // never held below the narrowest column
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.room << " for " << c.kept);
        EXPECT_EQ(MainSplit::holdTheColumnAtItsWidth(c.room, 0, detailMinimum, c.kept), c.hold);
    }
    // A divider of its own takes from the room too.
    EXPECT_EQ(MainSplit::holdTheColumnAtItsWidth(1000, 2, detailMinimum, 599), (Hold{180, 598, 300}));
}

TEST(MainSplitTests, AWalkEasesInAndOutAndStopsAtItsEnd) {
    struct Case { double elapsed; double width; };
    const Case cases[] = {{-1, 0}, {0, 0}, {0.0625, 46.5625}, {0.125, 149}, {0.1875, 251.4375}, {0.25, 298}, {3, 298}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_DOUBLE_EQ(MainSplit::walked(0, 298, 0.25, c.elapsed), c.width);
    }
    EXPECT_DOUBLE_EQ(MainSplit::walked(298, 0, 0.25, 0.125), 149);
}

TEST(MainSplitTests, TheFloatingPanelTakesOnlyPointsInsideItsRoundedOutline) {
    struct Case { Point point; bool inside; };
    const Case cases[] = {
        {{1, 1}, false}, {{6, 6}, false}, {{279, 1}, false}, {{1, 499}, false}, {{279, 499}, false},
        {{7, 7}, true}, {{0, 250}, true}, {{140, 0.5}, true}, {{140, 250}, true}, {{23, 0.5}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(SidebarFloatView::insideTheOutline({280, 500}, c.point), c.inside);
    }
}

class MainSplitWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    void TearDown() override { close(); }

    std::string memory() const { return (folder_.path() / "sidebar.json").string(); }
    void remember(const std::string& json) const { std::ofstream(memory()) << json; }
    std::optional<nlohmann::json> remembered() const {
        if (!std::filesystem::exists(memory()))
            return std::nullopt;
        std::ifstream in(memory());
        return nlohmann::json::parse(in);
    }

    MainSplit& open(int width = 1200, int height = 700) {
        close();
        pane_ = std::make_unique<PaneContainer>(Keymap::standard(), false);
        split_ = std::make_unique<MainSplit>(*pane_, detailMinimum, memory());
        split_->setColumn(column_);
        window_ = std::make_unique<Gtk::Window>();
        WindowBackdrop::install(*window_, *split_);
        window_->set_default_size(width, height);
        window_->present();
        EXPECT_TRUE(spinUntil([&] { return split_->get_width() > 0; }));
        spinFor(50ms);
        // A window without a compositor draws a thin frame of GTK's own inside its size.
        frame_ = {width - static_cast<double>(split_->get_width()), height - static_cast<double>(split_->get_height())};
        return *split_;
    }
    // Makes the split `width` wide.
    void resize(double width) {
        window_->set_default_size(static_cast<int>(width + frame_.width), 700);
        EXPECT_TRUE(spinUntil([&] { return split_->get_width() == width; }));
    }
    Size room() const { return {static_cast<double>(split_->get_width()), static_cast<double>(split_->get_height())}; }
    void close() {
        if (window_)
            window_->destroy();
        window_.reset();
        split_.reset();
        pane_.reset();
    }
    // Where the column and the panes stand now.
    Rect columnFrame() const { return ManualLayout::frameOf(column_); }
    // The column's width once the split has laid it out again.
    double columnWidth() {
        spinFor(50ms);
        return columnFrame().width;
    }
    Rect paneFrame() const { return ManualLayout::frameOf(*pane_); }

    lumvane::testing::TemporaryFolder folder_;
    Size frame_;
    Gtk::Box column_;
    std::unique_ptr<PaneContainer> pane_;
    std::unique_ptr<MainSplit> split_;
    std::unique_ptr<Gtk::Window> window_;
};

TEST_F(MainSplitWindowTests, TheRememberedWidthIsClampedAndAMissingOneOpensAt298) {
    struct Case { std::string stored; double width; };
    const Case cases[] = {
        {R"({"showing": true, "width": 500})", 400},
        {R"({"showing": true, "width": 100})", 180},
        {R"({"showing": true, "width": 250})", 250},
        {R"({"showing": true})", 298},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        remember(c.stored);
        auto& split = open();
        EXPECT_FALSE(split.isCollapsed());
        EXPECT_DOUBLE_EQ(split.shownWidth(), c.width);
        EXPECT_EQ(columnFrame(), (Rect{0, 0, std::round(c.width), room().height}));
        EXPECT_EQ(paneFrame().x, std::round(c.width));
        EXPECT_EQ(paneFrame().width, room().width - std::round(c.width));
    }
}

TEST_F(MainSplitWindowTests, WithoutSidebarJsonTheListStartsHiddenAndNothingIsWritten) {
    auto& split = open();
    EXPECT_TRUE(split.isCollapsed());
    EXPECT_EQ(split.shownWidth(), 0);
    EXPECT_EQ(paneFrame(), Rect({0, 0}, room()));
    EXPECT_EQ(remembered(), std::nullopt);
}

// Showing walks the column's edge open over 0.25 s and hiding slides it away; either may also
// happen at once. Each remembers whether the list shows.
TEST_F(MainSplitWindowTests, TheListShowsAndHidesInFourWays) {
    auto& split = open();
    const auto start = std::chrono::steady_clock::now();
    split.showTheList(true, true);
    EXPECT_TRUE(split.isWalking());
    EXPECT_EQ(remembered(), nlohmann::json::parse(R"({"showing": true})"));
    ASSERT_TRUE(spinUntil([&] { return split.shownWidth() > 0; }, 2s));
    const double early = split.shownWidth();
    EXPECT_LT(early, 298);
    ASSERT_TRUE(spinUntil([&] { return !split.isWalking(); }, 2s));
    // The walk runs on the frame clock, which smooths its times toward the display's frames: by the
    // wall clock a 0.25 s walk may end up to a frame sooner.
    constexpr auto oneFrame = 17ms;
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms - oneFrame);
    spinFor(50ms);
    EXPECT_EQ(split.shownWidth(), 298);
    EXPECT_EQ(columnFrame(), (Rect{0, 0, 298, room().height}));

    split.showTheList(false, true);
    EXPECT_TRUE(split.isCollapsed());
    EXPECT_EQ(remembered(), nlohmann::json::parse(R"({"showing": false})"));
    ASSERT_TRUE(spinUntil([&] { return split.shownWidth() < 298 && split.shownWidth() > 0; }, 2s));
    // While it slides the column keeps its width and moves out past the window's edge.
    EXPECT_EQ(columnFrame().width, 298);
    EXPECT_LT(columnFrame().x, 0);
    ASSERT_TRUE(spinUntil([&] { return !split.isWalking(); }, 2s));
    spinFor(50ms);
    EXPECT_EQ(paneFrame(), Rect({0, 0}, room()));

    split.showTheList(true, false);
    EXPECT_FALSE(split.isWalking());
    spinFor(50ms);
    EXPECT_EQ(split.shownWidth(), 298);
    EXPECT_EQ(remembered(), nlohmann::json::parse(R"({"showing": true})"));

    split.showTheList(false, false);
    EXPECT_FALSE(split.isWalking());
    spinFor(50ms);
    EXPECT_EQ(split.shownWidth(), 0);
    EXPECT_EQ(remembered(), nlohmann::json::parse(R"({"showing": false})"));

    // A second reveal while one walks only waits for it; the toggle then slides the column away.
    int landed = 0;
    split.toggleSessionList();
    EXPECT_TRUE(split.isWalking());
    split.ageUpdates = [&](bool) { ++landed; };
    split.showTheList(true, true);
    EXPECT_TRUE(split.isWalking());
    ASSERT_TRUE(spinUntil([&] { return !split.isWalking(); }, 2s));
    EXPECT_EQ(landed, 1);
    spinFor(50ms);
    EXPECT_EQ(split.shownWidth(), 298);
    split.toggleSessionList();
    EXPECT_TRUE(split.isCollapsed());
    ASSERT_TRUE(spinUntil([&] { return !split.isWalking(); }, 2s));
    spinFor(50ms);
    EXPECT_EQ(split.shownWidth(), 0);
}

// A hidden column is not mapped, so nothing in it is laid out or drawn; it is seen while it walks
// in or slides away, and what changed in it meanwhile is laid out once it shows.
TEST_F(MainSplitWindowTests, AHiddenColumnIsSeenOnlyWhileItShowsOrWalks) {
    auto& line = *Gtk::make_managed<Gtk::Label>("a session");
    line.set_hexpand(true);
    column_.append(line);
    auto& split = open();
    EXPECT_FALSE(column_.get_mapped());

    split.showTheList(true, true);
    EXPECT_TRUE(column_.get_mapped());
    ASSERT_TRUE(spinUntil([&] { return !split.isWalking(); }, 2s));
    ASSERT_TRUE(spinUntil([&] { return line.get_width() == 298; }));

    split.showTheList(false, true);
    EXPECT_TRUE(column_.get_mapped());
    ASSERT_TRUE(spinUntil([&] { return !split.isWalking(); }, 2s));
    EXPECT_FALSE(column_.get_mapped());
    EXPECT_FALSE(line.get_mapped());

    // The window gets lower while the column is hidden: shown at once, it takes the new height.
    const int before = split.get_height();
    window_->set_default_size(static_cast<int>(room().width + frame_.width), 600);
    ASSERT_TRUE(spinUntil([&] { return split.get_height() < before; }));
    split.showTheList(true, false);
    EXPECT_TRUE(column_.get_mapped());
    EXPECT_TRUE(spinUntil([&] { return line.get_width() == 298 && line.get_height() == split.get_height(); }));
    EXPECT_EQ(columnFrame(), (Rect{0, 0, 298, room().height}));
}

// The column keeps its width while it fits beside the panes' minimum, gives way to them while it
// does not, and collapses itself (remembered as hidden) when not even the narrowest one fits.
TEST_F(MainSplitWindowTests, ANarrowingWindowSqueezesTheColumnAndThenCollapsesIt) {
    remember(R"({"showing": true, "width": 350})");
    auto& split = open();
    EXPECT_EQ(split.shownWidth(), 350);
    resize(700);
    EXPECT_EQ(split.shownWidth(), 700 - detailMinimum);
    EXPECT_EQ(split.width().current(), 350);
    resize(560);
    ASSERT_TRUE(spinUntil([&] { return split.isCollapsed(); }));
    spinFor(50ms);
    EXPECT_EQ(split.shownWidth(), 0);
    EXPECT_EQ(paneFrame(), Rect({0, 0}, room()));
    EXPECT_EQ(remembered(), nlohmann::json::parse(R"({"showing": false, "width": 350})"));
    // Wide again, it stays hidden until it is shown, then at its width.
    resize(1100);
    EXPECT_TRUE(split.isCollapsed());
    split.showTheList(true, false);
    spinFor(50ms);
    EXPECT_EQ(split.shownWidth(), 350);
}

// The divider's grip is the 6-point strip 5 to 11 points right of the column's edge at every
// interface size; a collapsed column has none.
TEST_F(MainSplitWindowTests, TheGripIsSixPointsEightOutAtEverySize) {
    remember(R"({"showing": true, "width": 298})");
    for (const int percent : {100, 150}) {
        SCOPED_TRACE(percent);
        InterfaceSize::shared().set(InterfaceScale::stored(percent));
        auto& split = open();
        const Rect grip = ManualLayout::frameOf(split.divider());
        EXPECT_EQ(grip, (Rect{298 + 5, 0, 6, room().height}));
        EXPECT_EQ(grip.x + grip.width / 2 - 298, 8);
        ASSERT_TRUE(split.divider().get_cursor());
        EXPECT_EQ(split.divider().get_cursor()->get_name(), "col-resize");
        split.showTheList(false, false);
        spinFor(50ms);
        EXPECT_EQ(ManualLayout::frameOf(split.divider()).width, 0);
        remember(R"({"showing": true, "width": 298})");
    }
    InterfaceSize::shared().set(InterfaceScale{});
}

// A set width is clamped to the limits, moves the column at once and is written at once; a width
// that would not move the column, or is not a number, changes nothing and writes nothing.
TEST_F(MainSplitWindowTests, AnAssistiveWidthIsClampedAndWrittenAtOnce) {
    struct Case {
        int window;
        double value;
        bool moved;
        std::optional<double> width; // the column's, and the one written when it moved; none: the room's limit
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {1200, 250, true, 250},
        {1200, 1000, true, 400},
        {1200, 100, true, 180},
        {1200, 298, false, 298},
        {1200, nan, false, 298},
        {1200, std::numeric_limits<double>::infinity(), false, 298},
        // The panes keep their minimum: the upper limit is what the room leaves them.
        {760, 1000, true, std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.window << " wide, " << row.value);
        remember(R"({"showing": true, "width": 298})");
        auto& split = open(row.window);
        std::filesystem::remove(memory());
        const double width = row.width.value_or(room().width - detailMinimum);
        if (!row.width) {
            ASSERT_LT(width, 400) << "the room holds the column below its own limit";
        }
        EXPECT_EQ(split.commitSidebarWidth(row.value), row.moved);
        EXPECT_FALSE(split.sidebarWidthEditor().has_value());
        EXPECT_EQ(columnWidth(), width);
        const auto written = remembered();
        ASSERT_EQ(written.has_value(), row.moved);
        if (row.moved) {
            EXPECT_EQ(written->at("width").get<double>(), width);
        }
        EXPECT_EQ(split.width().current(), width);
    }
}

TEST_F(MainSplitWindowTests, AHiddenColumnTakesNoWidth) {
    remember(R"({"showing": true, "width": 298})");
    auto& split = open(1200);
    split.showTheList(false, false);
    spinFor(50ms);
    std::filesystem::remove(memory());
    EXPECT_FALSE(split.canAdjustSidebarWidth());
    EXPECT_FALSE(split.commitSidebarWidth(250));
    split.adjustSidebarWidth();
    EXPECT_FALSE(split.sidebarWidthEditor().has_value());
    EXPECT_FALSE(split.divider().get_focusable());
    EXPECT_FALSE(std::filesystem::exists(memory()));
    EXPECT_EQ(split.width().current(), 298);
}

// The edit ends when its window loses the keyboard, so these run alone (see CMakeLists.txt).
class MainSplitWidthFocusWindowTests : public MainSplitWindowTests {};

// While editing runs the ring stands in the overlay on the 6-point indicator 8 points right of the
// column, at every interface size, and moves with each step; the panes show the hint. It leaves
// with the edit.
TEST_F(MainSplitWidthFocusWindowTests, TheRingStandsOnTheIndicatorAndFollowsTheSteps) {
    for (const int percent : {100, 150}) {
        SCOPED_TRACE(percent);
        InterfaceSize::shared().set(InterfaceScale::stored(percent));
        remember(R"({"showing": true, "width": 298})");
        auto& split = open(1200);
        ASSERT_TRUE(spinUntil([&] { return window_->is_active(); }));
        const double height = split.get_height();
        split.adjustSidebarWidth();
        ASSERT_TRUE(split.sidebarWidthEditor().has_value());
        EXPECT_EQ(window_->get_focus(), &split.divider());
        auto& ring = split.sidebarWidthRing();
        ASSERT_TRUE(WindowBackdrop::of(window_.get())->overlay().holds(ring));
        spinFor(50ms);
        // The indicator is x 298 + 8 − 3, y 8, 6 wide, the split's height less 16; the ring is 4 out.
        EXPECT_EQ(ManualLayout::frameOf(ring), (Rect{298 + 8 - 3 - 4, 8 - 4, 6 + 8, height - 16 + 8}));
        EXPECT_TRUE(pane_->roomHint().get_visible());
        EXPECT_EQ(pane_->roomHint().get_text(), SidebarDividerEditing::hint);

        EXPECT_TRUE(split.pressSidebarWidth({Code::rightArrow, Modifiers(), 0, false}));
        const double step = std::round(room().width / 100);
        EXPECT_EQ(columnWidth(), 298 + step);
        EXPECT_EQ(ManualLayout::frameOf(ring).x, 298 + step + 8 - 3 - 4);

        // A command chord is not the divider's.
        EXPECT_FALSE(split.pressSidebarWidth({Code::leftArrow, Modifiers::command, 0, false}));
        EXPECT_TRUE(split.pressSidebarWidth({Code::escape, Modifiers(), 0, false}));
        EXPECT_FALSE(split.sidebarWidthEditor().has_value());
        EXPECT_EQ(ring.get_parent(), nullptr);
        EXPECT_FALSE(pane_->roomHint().get_visible());
        EXPECT_EQ(columnWidth(), 298);
    }
    InterfaceSize::shared().set(InterfaceScale{});
}

} // namespace
} // namespace lumvane
