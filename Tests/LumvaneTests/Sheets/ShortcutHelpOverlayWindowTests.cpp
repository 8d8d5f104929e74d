// The shortcut map over a real window: where the card stands, when it is built again, how the
// reading keys scroll it, its fade, its colours and what assistive tools read of its titles.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtkmm/button.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "Lumvane/Sheets/ShortcutHelpOverlay.h"
#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/ChordBadge.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "Support/AccessibleChecks.h"
#include "Support/GtkLoop.h"
#include "Support/WidgetPicture.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
using Kind = ShortcutMapLayout::Piece::Kind;

// Drives one overlay above a window with a single button and reads the outcome back from the
// card's own widgets. Content goes in through show(), visibility through reveal(), and builds()
// counts how often the views were made, which tells a rebuild from a repaint in place. The
// standard content outgrows the window while small() fits, so tests pick one to get scrolling or
// none. Animations are off unless a test turns them on, so a scroll value can be read right after
// the step. Scale, theme and animations are shared settings, so what a test changes has to be put
// back.
ShortcutHelp standard() { return ShortcutHelp(Keymap::standard(), std::nullopt, false, false, {}, KeyLabels::ansi()); }

// Content that fits any room: two tiles, no quiet sections.
ShortcutHelp small() {
    ShortcutHelp help = standard();
    help.tiles.resize(2);
    help.quiet.clear();
    help.note.reset();
    return help;
}

class ShortcutHelpOverlayWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startGtkForAccessibilityChecks(); }

    void SetUp() override {
        // Without this a scroll step would glide, and the exact values read straight after
        // scroll() would not be reached yet.
        animations(false);
        WindowBackdrop::install(window_, pane_);
        window_.set_default_size(1000, 700);
        window_.present();
        ASSERT_TRUE(spinUntil([&] { return pane_.get_width() > 0; }));
        // Moved in once the window has been laid out, but still hidden: a test calls revealed() to
        // get a card.
        help_.moveInto(window_);
    }

    void TearDown() override {
        animations(true);
        window_.hide();
        spinFor(50ms);
    }

    static void animations(bool on) { Gtk::Settings::get_default()->property_gtk_enable_animations() = on; }

    // Returns whether the card came up in time. The page size must be above zero as well, because
    // the scroll tests compute their targets from it.
    bool revealed() {
        help_.reveal(true);
        return spinUntil([&] { return help_.card().body() != nullptr && help_.card().get_width() > 0 &&
                                      help_.card().body()->get_vadjustment()->get_page_size() > 0; });
    }

    // Bounds in the window's coordinates, so the card, its foot and the backdrop can be compared
    // with one another.
    Rect bounds(Gtk::Widget& view) {
        graphene_rect_t area;
        EXPECT_TRUE(gtk_widget_compute_bounds(view.gobj(), GTK_WIDGET(window_.gobj()), &area));
        return Rect(area.origin.x, area.origin.y, area.size.width, area.size.height);
    }

    // Asked of the current body at each call, so a rebuild in between does not leave a test with
    // the adjustment of an earlier body.
    Glib::RefPtr<Gtk::Adjustment> scrolled() { return help_.card().body()->get_vadjustment(); }

    std::vector<MapLabel*> labels(Kind kind) {
        std::vector<MapLabel*> found;
        for (MapLabel* label : widgetsOfType<MapLabel>(help_.card()))
            if (label->kind() == kind)
                found.push_back(label);
        return found;
    }

    Gtk::Window window_;
    Gtk::Button pane_{"pane"};
    ShortcutHelpOverlay help_{standard()};
};

TEST_F(ShortcutHelpOverlayWindowTests, TheCardStandsCentredOverABackdropThatTakesNoPointer) {
    EXPECT_EQ(help_.host(), &window_);
    EXPECT_EQ(help_.builds(), 0) << "nothing is built while hidden";
    ASSERT_TRUE(revealed());
    const Rect card = bounds(help_.card());
    const Rect backdrop = bounds(help_.backdrop());
    EXPECT_EQ(backdrop, Rect(0, 0, window_.get_width(), window_.get_height()));
    EXPECT_EQ(card.width, 760);
    EXPECT_EQ(card.height, window_.get_height() - ShortcutHelpOverlay::roomInset) << "the standard content outgrows the room";
    // One unit of slack covers the rounding when the space left over is odd. In a window 1000 wide
    // the card starts at 120, and 120 + 380 gives the middle, 500.
    EXPECT_NEAR(card.x + card.width / 2, window_.get_width() / 2.0, 1);
    EXPECT_NEAR(card.y + card.height / 2, window_.get_height() / 2.0, 1);
    ASSERT_NE(help_.card().foot(), nullptr);
    EXPECT_EQ(bounds(*help_.card().foot()).maxY(), card.maxY()) << "the foot runs along the card's bottom edge";

    // Beside the card the pointer reaches the pane beneath the backdrop; on the card, the card.
    Gtk::Widget* beside = window_.pick(card.x / 2, card.y + 100);
    // The pick may return the button's inner label, so a descendant of the pane counts as the pane
    // too.
    EXPECT_TRUE(beside == &pane_ || (beside != nullptr && beside->is_ancestor(pane_))) << "beside the card";
    Gtk::Widget* on = window_.pick(card.x + 40, card.y + 40);
    ASSERT_NE(on, nullptr);
    EXPECT_TRUE(on == &help_.card() || on->is_ancestor(help_.card()));

    // A new window size re-centres the card and builds it for the new room.
    const long builds = help_.builds();
    const int width = window_.get_width();
    window_.set_default_size(1200, 760);
    ASSERT_TRUE(spinUntil([&] { return window_.get_width() > width && help_.builds() == builds + 1; }));
    // The wait above ends at the first new build; these extra turns give a second, needless one
    // time to show in the count below.
    spinFor(100ms);
    const Rect moved = bounds(help_.card());
    EXPECT_NEAR(moved.x + moved.width / 2, window_.get_width() / 2.0, 1);
    EXPECT_NEAR(moved.y + moved.height / 2, window_.get_height() / 2.0, 1);
    EXPECT_EQ(moved.height, window_.get_height() - ShortcutHelpOverlay::roomInset);
    EXPECT_EQ(help_.builds(), builds + 1);
}

TEST_F(ShortcutHelpOverlayWindowTests, ItBuildsOnlyForNewContentARoomOrAScale) {
    help_.show(small());
    EXPECT_EQ(help_.builds(), 0) << "hidden: the content is only kept";
    ASSERT_TRUE(revealed());
    EXPECT_EQ(help_.builds(), 1);
    EXPECT_EQ(help_.card().foot(), nullptr) << "content that fits has no foot";

    help_.show(standard());
    EXPECT_EQ(help_.builds(), 2) << "new content while shown: built at once";
    // Until the new content is measured as taller than the page there is nowhere to scroll, and
    // the line step would stay at 0.
    ASSERT_TRUE(spinUntil([&] { return scrolled()->get_upper() > scrolled()->get_page_size(); }));
    help_.scroll(MapScroll::lineDown);
    MapScrollView* body = help_.card().body();
    // A separate object with the same value, so this shows that content is compared by value and
    // not by identity.
    help_.show(standard());
    spinFor(600ms);
    EXPECT_EQ(help_.builds(), 2) << "equal content";
    EXPECT_EQ(help_.card().body(), body);
    EXPECT_EQ(scrolled()->get_value(), 21) << "the place in the content stays";

    help_.reveal(false);
    EXPECT_FALSE(help_.card().get_visible());
    ASSERT_TRUE(revealed());
    EXPECT_EQ(help_.builds(), 2) << "shown again in the same room";

    InterfaceSize::shared().set(InterfaceScale::stored(150));
    EXPECT_EQ(help_.builds(), 2) << "a new scale waits for the next placement";
    // Hiding and revealing brings about the next placement, which is where the scale set above is
    // taken up.
    help_.reveal(false);
    ASSERT_TRUE(revealed());
    EXPECT_EQ(help_.builds(), 3);
    const auto caps = widgetsOfType<ChordBadge>(*help_.card().body());
    ASSERT_FALSE(caps.empty());
    EXPECT_TRUE(spinUntil([&] { return caps.front()->get_height() == 39; })) << caps.front()->get_height();
    InterfaceSize::shared().set(InterfaceScale{});
}

TEST_F(ShortcutHelpOverlayWindowTests, ReadingStepsJumpAndStayWithinTheContent) {
    // A short room, where the content is more than two pages long.
    window_.set_default_size(640, 420);
    ASSERT_TRUE(revealed());
    // The window was 700 high until now, so the card may first be built for that room. A height
    // under 400 shows that the short one has arrived.
    ASSERT_TRUE(spinUntil([&] { return help_.card().get_height() < 400; }));
    const double page = scrolled()->get_page_size();
    const double end = scrolled()->get_upper() - page;
    // The room the table below relies on: the first page down must not be cut off at the end, nor
    // the page up and line up from the end at 0.
    ASSERT_GT(end, 2 * page);
    struct Step {
        MapScroll step;
        double value;
    };
    // The steps run on from one another. A line is 21 and a page leaves 10 of the old one in view:
    // with a page of 300 and an end of 700 the values are 21, 311, 700, 700, 410, 389, 0, 0.
    const Step steps[] = {
        {MapScroll::lineDown, 21},
        {MapScroll::pageDown, 21 + page - 10},
        {MapScroll::bottom, end},
        {MapScroll::lineDown, end},
        {MapScroll::pageUp, end - (page - 10)},
        {MapScroll::lineUp, end - (page - 10) - 21},
        {MapScroll::top, 0},
        {MapScroll::lineUp, 0},
    };
    for (const Step& s : steps) {
        help_.scroll(s.step);
        EXPECT_DOUBLE_EQ(scrolled()->get_value(), s.value) << static_cast<int>(s.step);
    }
    help_.show(small());
    // The new content has its own layout to wait for; before that the page size says nothing about
    // whether it fits.
    ASSERT_TRUE(spinUntil([&] { return scrolled()->get_page_size() > 0; }));
    help_.scroll(MapScroll::bottom);
    EXPECT_EQ(scrolled()->get_value(), 0) << "content that fits does not move";
}

// A short room at 150 %: the card fills the room, its foot tells that more lies below and the
// fade shows over the body's foot. The screen goes where LUMVANE_MAP_SCREENSHOT says, for a person.
TEST_F(ShortcutHelpOverlayWindowTests, AShortRoomAtALargerSizeHintsAtTheRest) {
    // Set before the reveal, so the first build already uses the larger scale.
    InterfaceSize::shared().set(InterfaceScale::stored(150));
    window_.set_default_size(640, 420);
    ASSERT_TRUE(revealed());
    ASSERT_TRUE(spinUntil([&] { return help_.card().get_height() < 400; }));
    const Rect card = bounds(help_.card());
    EXPECT_EQ(card.height, window_.get_height() - ShortcutHelpOverlay::roomInset);
    // At most, not exactly: the card is 760 wide at 100 %, more than this window has, so the room
    // limits it.
    EXPECT_LE(card.width, window_.get_width() - ShortcutHelpOverlay::roomInset);
    const auto hints = labels(Kind::hintWords);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(std::string(hints.front()->get_text()), "Scroll for more");
    // Drawable means visible and mapped, which a label that was merely built need not be.
    EXPECT_TRUE(hints.front()->is_drawable());
    EXPECT_TRUE(help_.card().body()->showsFade());
    if (const char* file = std::getenv("LUMVANE_MAP_SCREENSHOT")) {
        spinFor(300ms);
        screenshot(file);
    }
    InterfaceSize::shared().set(InterfaceScale{});
}

TEST_F(ShortcutHelpOverlayWindowTests, WithAnimationsAStepGlidesToItsTarget) {
    // Undoes what SetUp switched off; TearDown leaves animations on, so nothing needs restoring
    // here.
    animations(true);
    ASSERT_TRUE(revealed());
    help_.scroll(MapScroll::pageDown);
    // Where the glide will end, known at once, while the adjustment is still on its way there.
    const double target = help_.card().body()->target();
    EXPECT_GT(target, 21);
    EXPECT_LT(scrolled()->get_value(), target) << "not there at once";
    bool between = false;
    EXPECT_TRUE(spinUntil([&] {
        // Remembered across polls, since a value between start and target exists only while the
        // glide runs and is gone when the wait ends.
        between = between || (scrolled()->get_value() > 0 && scrolled()->get_value() < target);
        return scrolled()->get_value() == target;
    }, 2s));
    EXPECT_TRUE(between);
}

TEST_F(ShortcutHelpOverlayWindowTests, TheFadeShowsWhileMoreLiesBelow) {
    ASSERT_TRUE(revealed());
    MapScrollView& body = *help_.card().body();
    // A point of the body's bottom row in the margin, where no text stands.
    const auto probe = [&] {
        // Gives the body time to draw its new state before the picture is taken.
        spinFor(100ms);
        const WidgetPicture picture = WidgetPicture::of(body);
        return picture.alpha(4, picture.height - 2);
    };
    EXPECT_TRUE(body.showsFade());
    EXPECT_GT(probe(), 200) << "the band fades into the card's fill";
    help_.scroll(MapScroll::bottom);
    EXPECT_FALSE(body.showsFade());
    // The picture holds the body alone, without the card's fill behind it, so a spot where no fade
    // is painted has no alpha at all.
    EXPECT_EQ(probe(), 0) << "gone at the end";
    help_.scroll(MapScroll::lineUp);
    EXPECT_TRUE(body.showsFade());
}

TEST_F(ShortcutHelpOverlayWindowTests, IncreasedContrastRepaintsTheViewsItBuilt) {
    ASSERT_TRUE(revealed());
    const auto chords = labels(Kind::chord);
    ASSERT_FALSE(chords.empty());
    MapLabel& chord = *chords.front();
    const auto attributes = [&] {
        // The attributes as text, so that two states of the same label can be compared after the
        // repaint.
        return std::string(pango_attr_list_to_string(gtk_label_get_attributes(chord.gobj())));
    };
    const std::string before = attributes();
    const long builds = help_.builds();
    const auto settings = Gtk::Settings::get_default();
    settings->property_gtk_theme_name() = "HighContrast";
    // The theme change reaches the display settings on a later turn, so the option is awaited
    // before the colours are read.
    ASSERT_TRUE(spinUntil([&] { return DisplaySettings::shared().repaint().options().increaseContrast; }, 2s));
    EXPECT_NE(attributes(), before) << "the chord's colours change in place";
    EXPECT_EQ(help_.builds(), builds);
    // The same label at the same address: together with the unchanged build count this shows a
    // repaint and not a replacement.
    EXPECT_EQ(labels(Kind::chord).front(), &chord);
    settings->property_gtk_theme_name() = "Adwaita";
    spinUntil([&] { return !DisplaySettings::shared().repaint().options().increaseContrast; }, 2s);
    EXPECT_EQ(attributes(), before);
}

TEST_F(ShortcutHelpOverlayWindowTests, TitlesCarryTheLinesSpokenLabelAndScope) {
    ShortcutHelp help = standard();
    // Only the first tile gets a scope, so the last title can show the case without a tooltip.
    help.tiles.front().scope = "in the main window";
    help_.show(help);
    ASSERT_TRUE(revealed());
    const auto titles = labels(Kind::title);
    ASSERT_EQ(titles.size(), help.tiles.size());
    // An empty string means the property matches; otherwise the text says how it differs.
    EXPECT_EQ(propertyMismatch(*titles.front(), GTK_ACCESSIBLE_PROPERTY_LABEL,
                               help.tiles.front().accessibilityLabel().c_str()),
              "");
    EXPECT_EQ(titles.front()->get_tooltip_text(), "in the main window");
    EXPECT_FALSE(titles.back()->get_has_tooltip()) << "a line without a scope has no tooltip";
    const auto quiet = labels(Kind::quietTitle);
    ASSERT_FALSE(quiet.empty());
    EXPECT_EQ(propertyMismatch(*quiet.front(), GTK_ACCESSIBLE_PROPERTY_LABEL,
                               help.quiet.front().lines.front().accessibilityLabel().c_str()),
              "");
}

// A text measured once on one line is not laid out again for a width it fits; whatever was asked
// before, every answer is what a measurer asked nothing else would give.
TEST_F(ShortcutHelpOverlayWindowTests, TheMeasurerAnswersAsAFreshLayoutWould) {
    const ShortcutMapLayout::Font plain{13};
    const ShortcutMapLayout::Font spaced{10.5, true, 0.63};
    struct Case {
        const char* name;
        std::string text;
        ShortcutMapLayout::Font font;
    };
    const Case cases[] = {
        {"words", "Close the session and its pane", plain},
        {"spaced heading", "PANES AND WINDOWS", spaced},
        {"one long word", "Supercalifragilisticexpialidocious", plain},
        {"empty", "", plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Measured by a temporary of its own, so neither measurer under test has seen the text
        // beforehand.
        const double natural = MapTextMeasure().line(c.text, c.font).width;
        // A third of the natural width makes the words wrap, the natural width itself is the edge
        // where one line just fits, and the last two leave room to spare.
        for (const double width : {natural / 3, natural, natural + 0.5, natural * 2}) {
            SCOPED_TRACE(width);
            const MapTextMeasure lineFirst;
            const Size line = lineFirst.line(c.text, c.font);
            // The left side has measured the line before and may reuse it; the temporary on the
            // right has nothing to reuse.
            EXPECT_EQ(lineFirst.wrapped(c.text, c.font, width), MapTextMeasure().wrapped(c.text, c.font, width));
            const MapTextMeasure wrappedFirst;
            // The result is dropped: the call is there only to come before line(), the opposite
            // order to the one above.
            static_cast<void>(wrappedFirst.wrapped(c.text, c.font, width));
            EXPECT_EQ(wrappedFirst.line(c.text, c.font), line);
        }
    }
}

} // namespace
} // namespace lumvane
