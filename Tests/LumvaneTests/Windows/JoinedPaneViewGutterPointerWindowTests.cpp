// The joined view's gutters dragged with the real pointer through xdotool, over real shells, and
// read and set as assistive tools do.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/JoinedPaneViewGutter.h"
#include "Support/AccessibleChecks.h"
#include "Support/JoinedPaneFixture.h"
#include "Support/ScreenPointer.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;
using lumvane::testing::xdotool;
namespace t = lumvane::testing;

// Drags the dividers of a joined view and compares the widgets' frames, the fractions reported and
// the size the shell itself sees. A drag reports through onFraction, where the fixture records it,
// writes it into a copy of the tree and shows that copy, so a second drag starts from the moved
// divider. A change through changeDivider arrives at onFractions and is only recorded, so the tree
// stays as it was. The interface size is shared by the whole process, so the tests that alter it
// set it back at their end.
struct Reported {
    Uuid tree;
    PaneTree::Path path;
    double fraction = 0;
};

class JoinedPaneViewGutterPointerWindowTests : public t::JoinedPaneFixture {
protected:
    static void SetUpTestSuite() {
        t::startGtkForAccessibilityChecks();
        // The final 1 replaces a SHELL that is already set, so the value is the same whoever runs
        // the tests.
        setenv("SHELL", "/bin/sh", 1);
    }

    void SetUp() override {
        JoinedPaneFixture::SetUp();
        // The owner takes the fraction into the tree and shows it again, as the model does.
        view_->onFraction = [this](const Uuid& tree, const PaneTree::Path& path, double fraction) {
            reported_.push_back({tree, path, fraction});
            // The fraction goes into a copy; the view takes it up only through show.
            shown_ = *view_->tree();
            static_cast<void>(shown_.setFraction(fraction, path));
            view_->show(shown_, sessions_, SessionList(), std::nullopt);
        };
        view_->onFractions = [this](const Uuid&, const JoinedPaneView::Fractions& fractions) {
            changed_.push_back(fractions);
        };
        shown_ = threePanes();
        showAndSettle(shown_);
    }

    // Looks a gutter up by its branch's path from the root: the empty path is the root's divider,
    // {second} the one inside the root's second child. It throws when none matches, so a wrong
    // path fails the test at once.
    JoinedPaneView::Gutter& gutter(const PaneTree::Path& path) {
        for (const auto& each : view_->gutters())
            if (each->value().path == path)
                return *each;
        throw std::runtime_error("no gutter there");
    }

    // A press at `from` (view points), moves to `to` in steps, and a release there, or none.
    void press(Point from) { xdotool("mousemove " + t::onScreen(*window_, *view_, from.x, from.y) + " mousedown 1"); }
    void moveTo(Point to) {
        xdotool("mousemove " + t::onScreen(*window_, *view_, to.x, to.y));
        // Runs the main loop so that the view handles this motion before the next one or a check.
        spinFor(60ms);
    }
    void release() {
        xdotool("mouseup 1");
        spinFor(100ms);
    }

    PaneTree shown_ = threePanes();
    std::vector<Reported> reported_;
    std::vector<JoinedPaneView::Fractions> changed_;
};

TEST_F(JoinedPaneViewGutterPointerWindowTests, GuttersStandOnTheirGuttersBehindTheToggle) {
    for (const double percent : {100.0, 150.0}) {
        InterfaceSize::shared().set(InterfaceScale{static_cast<int>(percent)});
        // The left column's share grows with the interface size: 100 / 300 is a third, 150 / 300 a
        // half.
        showAndSettle(PaneTree(t::id(200), t::right(percent / 300, t::pane(1), t::down(0.5, t::pane(2), t::pane(3))), t::id(1)));
        const auto& gutters = view_->frames()->gutters();
        ASSERT_EQ(view_->gutters().size(), gutters.size());
        for (std::size_t index = 0; index < gutters.size(); ++index) {
            const Rect frame = ManualLayout::frameOf(*view_->gutters()[index]);
            EXPECT_EQ(frame, JoinedPaneView::gutterFrame(gutters[index]));
            const bool columns = gutters[index].direction == PaneTree::Direction::right;
            // The handle is 14 points across at both sizes, so its middle lies 7 points in and has
            // to fall on the middle of the computed gutter.
            EXPECT_EQ(columns ? frame.width : frame.height, 14) << percent;
            EXPECT_DOUBLE_EQ(columns ? frame.x + 7 : frame.y + 7,
                             columns ? gutters[index].rect.x + gutters[index].rect.width / 2
                                     : gutters[index].rect.y + gutters[index].rect.height / 2);
        }
        // GTK draws the last child on top, so the toggle is not hidden by a gutter it overlaps.
        EXPECT_EQ(view_->get_last_child(), &view_->toggle());
    }
    InterfaceSize::shared().set(InterfaceScale{});
    EXPECT_TRUE(t::hasRole(gutter({}), GTK_ACCESSIBLE_ROLE_SEPARATOR));
    EXPECT_EQ(t::propertyMismatch(gutter({}), GTK_ACCESSIBLE_PROPERTY_LABEL, "Resize columns"), "");
    EXPECT_EQ(t::propertyMismatch(gutter(t::path({t::second})), GTK_ACCESSIBLE_PROPERTY_LABEL, "Resize rows"), "");
}

TEST_F(JoinedPaneViewGutterPointerWindowTests, ADragMovesThePanesAndReportsOnceAtTheRelease) {
    const std::string sizeBefore = sttySize(0);
    const Rect terminalBefore = ManualLayout::frameOf(terminal(0));
    const Rect cardBefore = ManualLayout::frameOf(view_->leaf(t::id(1))->card);
    const Rect gutterFrame = ManualLayout::frameOf(gutter({}));
    // Seven points in is the middle of the 14-point handle.
    const Point start{gutterFrame.x + 7, gutterFrame.y + 200};

    press(start);
    for (int step = 1; step <= 6; ++step)
        moveTo({start.x + 10 * step, start.y});
    // Six moves of 10 points make 60. Until the release only the cards follow the pointer; the
    // terminal, the gutter's widget and the shell's size all wait.
    EXPECT_NEAR(ManualLayout::frameOf(view_->leaf(t::id(1))->card).width, cardBefore.width + 60, 1);
    EXPECT_EQ(ManualLayout::frameOf(terminal(0)).size(), terminalBefore.size()) << "the terminal keeps its size";
    EXPECT_EQ(ManualLayout::frameOf(gutter({})), gutterFrame) << "the gutter stays until the release";
    EXPECT_TRUE(reported_.empty());
    EXPECT_EQ(sttySize(0), sizeBefore);
    release();
    ASSERT_EQ(reported_.size(), 1u);
    EXPECT_EQ(reported_[0].tree, t::id(200));
    EXPECT_EQ(reported_[0].path, PaneTree::Path());
    // A fraction is a share of the length that both sides divide between them, so 60 points count
    // as 60 / shared: with 600 to share, 0.5 would become 0.6. The frames are computed again from
    // the starting tree because the view already shows the new one. The tolerance is a point and a
    // half in the same unit.
    const double shared = *PaneFrames(threePanes(), view_->frames()->room(), terminal(0).cell(), JoinedPaneView::chrome,
                                      JoinedPaneView::gutter)
                               .sharedLength({});
    EXPECT_NEAR(reported_[0].fraction, 0.5 + 60 / shared, 1.5 / shared);
    EXPECT_NE(sttySize(0), sizeBefore) << "the released size reaches the program";

    // Far past the limit: one fraction, held at the limit.
    const Rect moved = ManualLayout::frameOf(gutter({}));
    // The frame is read again since the first release moved the gutter by about 60 points, far
    // more than its width.
    press({moved.x + 7, moved.y + 200});
    moveTo({moved.x + 400, moved.y + 200});
    moveTo({moved.x + 800, moved.y + 200});
    release();
    ASSERT_EQ(reported_.size(), 2u);
    EXPECT_DOUBLE_EQ(reported_[1].fraction, view_->frames()->fractionLimits({})->upper);
}

TEST_F(JoinedPaneViewGutterPointerWindowTests, NoPartOfAGutterUnderTheListTakesTheHand) {
    const Rect frame = ManualLayout::frameOf(gutter({}));
    double x = 0, y = 0;
    // The covered rectangle is in window coordinates, so the gutter's corner is translated first.
    // Reaching from 20 points left of it to 20 right, the rectangle spans the handle's full 14.
    view_->translate_coordinates(*window_, frame.x, frame.y, x, y);
    // The list covers the gutter's upper half.
    view_->setCoveredByTheList({x - 20, y, 40, frame.height / 2});
    // One piece is left to take the pointer, the lower half. The press at a quarter of the height
    // misses it, the one at three quarters hits it.
    EXPECT_EQ(gutter({}).exposed().size(), 1u);
    press({frame.x + 7, frame.y + frame.height / 4});
    moveTo({frame.x + 60, frame.y + frame.height / 4});
    release();
    EXPECT_TRUE(reported_.empty());
    EXPECT_FALSE(view_->drag().has_value());

    press({frame.x + 7, frame.y + frame.height * 3 / 4});
    moveTo({frame.x + 40, frame.y + frame.height * 3 / 4});
    release();
    EXPECT_EQ(reported_.size(), 1u) << "the part outside the list drags";
}

TEST_F(JoinedPaneViewGutterPointerWindowTests, AssistiveToolsReadAndSetTheDivider) {
    EXPECT_EQ(t::propertyMismatch(gutter({}), GTK_ACCESSIBLE_PROPERTY_VALUE_NOW, 50.0), "");
    EXPECT_EQ(t::propertyMismatch(gutter({}), GTK_ACCESSIBLE_PROPERTY_VALUE_TEXT, "Left 50 percent"), "");

    // The value is a percentage, so 33 arrives as 0.33. Nothing writes it into the tree, which
    // stays at 0.5; that is why the step below gives 0.51 and not 0.34.
    EXPECT_TRUE(view_->changeDivider({}, 33, true));
    ASSERT_EQ(changed_.size(), 1u);
    EXPECT_DOUBLE_EQ(changed_[0].at({}), 0.33);
    EXPECT_TRUE(view_->changeDivider({}, std::nullopt, true));
    EXPECT_DOUBLE_EQ(changed_[1].at({}), 0.51) << "one step of 1 % from where the tree stands";
    EXPECT_FALSE(view_->changeDivider({}, 50, true)) << "the value it has already";
    EXPECT_EQ(changed_.size(), 2u);
    // One percent lies below the lowest fraction the frames allow, so it is raised to that limit
    // and still counts as a change.
    EXPECT_TRUE(view_->changeDivider({}, 1, true));
    EXPECT_DOUBLE_EQ(changed_[2].at({}), view_->frames()->fractionLimits({})->lower);
}

// For a person to look at: the divider hint while editing, at 100 % and 150 %, into the files two
// variables name.
TEST_F(JoinedPaneViewGutterPointerWindowTests, Screenshots) {
    for (const auto& [percent, variable] : {std::pair{100, "LUMVANE_DIVIDER_SHOT_100"}, std::pair{150, "LUMVANE_DIVIDER_SHOT_150"}}) {
        const char* file = std::getenv(variable);
        if (file == nullptr)
            continue;
        InterfaceSize::shared().set(InterfaceScale{percent});
        showAndSettle(threePanes());
        view_->adjustDividers(t::id(2));
        ASSERT_TRUE(view_->dividerHint().get_visible());
        spinFor(300ms);
        // The command's result is dropped, so a missing screenshot tool does not fail the test.
        static_cast<void>(std::system((std::string("import -window root ") + file).c_str()));
        view_->endDividerEditing(false, false, AdjustmentFocus::End::escape);
    }
    InterfaceSize::shared().set(InterfaceScale{});
}

} // namespace
} // namespace lumvane
