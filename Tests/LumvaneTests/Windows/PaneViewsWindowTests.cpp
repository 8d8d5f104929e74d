// The small views around panes in a real window: the notice, the drop border, the backdrop and its
// buttons, the words, the dropped files.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include <giomm/init.h>
#include <gtkmm/button.h>
#include <gtkmm/settings.h>
#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/ChordBadge.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Windows/EmptyPaneWords.h"
#include "Lumvane/Windows/DropBorderView.h"
#include "Lumvane/Windows/DroppedItems.h"
#include "Lumvane/Windows/Lockup.h"
#include "Lumvane/Windows/SessionIDCopyView.h"
#include "Lumvane/Windows/StoppedPaneWords.h"
#include "Lumvane/Windows/Surfaces.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "Support/GtkLoop.h"
#include "Support/TemporaryFolder.h"
#include "Support/WidgetPicture.h"
#include "Support/WidgetTree.h"
#include "Support/WindowButtons.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;

// The button layout is a member, so it is in force before SetUp builds the window and its buttons.
class PaneViewsWindowTests : public ::testing::Test {
    // The window buttons all stand at the leading edge, where they ride with the list.
    lumvane::testing::DesktopButtonLayout leadingButtons_{"close,minimize,maximize:"};

protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    void SetUp() override {
        window_ = std::make_unique<Gtk::Window>();
        window_->set_default_size(600, 400);
        ground_ = std::make_unique<ManualLayout>();
        // The backdrop is borrowed: the fixture keeps a plain pointer for the tests and doesn't
        // free it.
        backdrop_ = &WindowBackdrop::install(*window_, *ground_);
        window_->present();
        ASSERT_TRUE(spinUntil([&] { return ground_->get_mapped() && ground_->get_width() > 0; }));
    }

    void TearDown() override {
        // Animations and interface size are shared by the whole process. They are put back here
        // and not in the tests, because TearDown also runs after a failed assertion has ended a
        // test early.
        Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
        InterfaceSize::shared().set(InterfaceScale{});
        window_->destroy();
        window_.reset();
        ground_.reset();
    }

    // Shows a notice on the ground and tracks the lowest opacity it reaches while shown.
    void showNotice(SessionIDCopyView& notice) {
        ground_->add(notice);
        ground_->onLayout = [&](double, double) {
            // The notice is measured afresh in each pass, so a longer or shorter name gets its own
            // size.
            ManualLayout::place(notice, Rect({20, 20}, ManualLayout::fitting(notice)));
        };
    }

    std::unique_ptr<Gtk::Window> window_;
    std::unique_ptr<ManualLayout> ground_;
    WindowBackdrop* backdrop_ = nullptr;
};

SessionIDCopy copyOf(const std::string& title) {
    // Each call makes a new random id, so two copies stand for different sessions even under one
    // title.
    Session session(Uuid::random(), SessionKind::terminal, "/tmp", title);
    return SessionIDCopy(session, "Lumvane");
}

// The notice goes away when its window turns inactive, so these run alone.
using SessionIDCopyFocusWindowTests = PaneViewsWindowTests;

TEST_F(SessionIDCopyFocusWindowTests, ASecondCopyPulsesTheNoticeAndRestartsItsStay) {
    SessionIDCopyView notice;
    showNotice(notice);
    notice.show(copyOf("build"), 400);
    ASSERT_TRUE(spinUntil([&] { return notice.get_opacity() == 1; }, 1s));
    // Uses up about half of the first stay, so that the second copy arrives while the notice is
    // still up.
    spinFor(1000ms);

    double lowest = 1;
    // The opacity is sampled once per frame, because the dip is over before a check after the spin
    // could see it. Returning true keeps the callback running.
    const guint watching = notice.add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>&) {
        lowest = std::min(lowest, notice.get_opacity());
        return true;
    });
    notice.show(copyOf("tests"), 400);
    spinFor(300ms);
    EXPECT_LT(lowest, 0.9);
    EXPECT_GE(lowest, 0.69);
    EXPECT_EQ(notice.get_opacity(), 1);
    // The first stay would have ended by now; the second keeps it up.
    spinFor(1200ms);
    // By now 1000 + 300 + 1200 = 2500 ms have passed since the notice was fully shown, more than
    // its two seconds, but only 1500 ms since the second copy.
    EXPECT_TRUE(notice.get_visible());
    EXPECT_EQ(notice.copied()->title, "tests");
    EXPECT_TRUE(spinUntil([&] { return !notice.get_visible(); }, 1s));
    EXPECT_FALSE(notice.copied());
    // The callback writes to lowest, which is destroyed before the notice, so it has to be removed
    // first.
    notice.remove_tick_callback(watching);
}

TEST_F(SessionIDCopyFocusWindowTests, WithoutAnimationsTheNoticeShowsAtOnceAndStaysTwoSeconds) {
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    SessionIDCopyView notice;
    showNotice(notice);
    notice.show(copyOf("build"), 400);
    // No loop has run since show, so the full opacity must be set within the call and not by a
    // first frame.
    EXPECT_EQ(notice.get_opacity(), 1);
    spinFor(1900ms);
    EXPECT_TRUE(notice.get_visible());
    EXPECT_EQ(notice.get_opacity(), 1);
    // Together with the 1900 ms above, this places the end of the stay between 1.9 and 2.3
    // seconds.
    EXPECT_TRUE(spinUntil([&] { return !notice.get_visible(); }, 400ms));
}

TEST_F(SessionIDCopyFocusWindowTests, ANarrowRoomLimitsTheNoticeAndItsNameGivesWay) {
    SessionIDCopyView notice;
    showNotice(notice);
    // Eighty wide letters can't fit into 200, so something has to shrink. The checks below want
    // that to be the name, with the prefix still complete.
    notice.show(copyOf(std::string(80, 'w')), 200);
    ASSERT_TRUE(spinUntil([&] { return notice.get_width() > 0; }));
    spinFor(50ms);
    EXPECT_LE(notice.get_width(), 200);
    EXPECT_LT(notice.nameLabel().get_width(), 200);
    EXPECT_EQ(notice.prefixLabel().get_text(), "· ");
    // A notice that can't be a pointer target lets clicks through to whatever lies under it.
    EXPECT_FALSE(notice.get_can_target());
}

TEST_F(PaneViewsWindowTests, AHairlineIsOneDevicePixelAndHalfAPointWithoutAWindow) {
    Gtk::Box loose;
    EXPECT_EQ(Surfaces::hairlineWidth(loose), 0.5);
    // At scale factor 1 the line is 1 wide, at 2 it is 0.5; either way it covers one device pixel.
    EXPECT_EQ(Surfaces::hairlineWidth(*ground_), 1.0 / window_->get_scale_factor());
}

TEST_F(PaneViewsWindowTests, TheDrawnBorderFollowsItsInsets) {
    struct Case { double trailing; std::optional<Rect> rect; };
    // The line runs one further in than the inset. With 8 all round, 100 by 40 leaves 82 by 22. A
    // trailing inset of 20 leaves 100 - 9 - 21 = 70, and 90 leaves 100 - 9 - 91 = 0, so there is
    // nothing to draw.
    const Case cases[] = {{8, Rect{9, 9, 82, 22}}, {20, Rect{9, 9, 70, 22}}, {90, std::nullopt}};
    for (const auto& c : cases) {
        DropBorderView border(8, 18, false);
        border.trailingInset = c.trailing;
        EXPECT_EQ(border.drawnRect(100, 40), c.rect) << c.trailing;
    }
}

TEST_F(PaneViewsWindowTests, ClicksPassTheBorderAndTheOverlayButReachAViewInTheOverlay) {
    Gtk::Button below;
    DropBorderView border(0, 18, true);
    Gtk::Button floating;
    ground_->add(below);
    // Added after the button and given the same frame, the border lies right on top of it. A
    // border that took clicks would be what the pick finds.
    ground_->add(border);
    backdrop_->overlay().add(floating);
    border.set_visible(true);
    ground_->onLayout = [&](double, double) {
        ManualLayout::place(below, {0, 100, 300, 100});
        ManualLayout::place(border, {0, 100, 300, 100});
    };
    backdrop_->overlay().onLayout = [&](double, double) { ManualLayout::place(floating, {400, 100, 100, 100}); };
    ground_->queue_allocate();
    backdrop_->overlay().queue_allocate();
    ASSERT_TRUE(spinUntil([&] { return floating.get_width() > 0 && below.get_width() > 0; }));

    const auto picked = [&](double x, double y) {
        Gtk::Widget* hit = window_->pick(x, y);
        // A pick gives the innermost widget, which may be a part inside a button, so this climbs
        // until it meets one the test knows. It ends with null if there is none.
        while (hit != nullptr && hit != &below && hit != &floating && hit != ground_.get())
            hit = hit->get_parent();
        return hit;
    };
    EXPECT_EQ(picked(150, 150), &below);
    EXPECT_EQ(picked(450, 150), &floating);
    // This point is outside both buttons, so it shows that the overlay's bare area doesn't hold
    // back the ground below.
    EXPECT_EQ(picked(350, 300), ground_.get());
}

TEST_F(PaneViewsWindowTests, CarriedButtonsGoBackHomeAndHide) {
    auto& buttons = backdrop_->buttons();
    const Rect home = ManualLayout::frameOf(buttons);
    WindowControls::carry(40, window_.get());
    ASSERT_TRUE(spinUntil([&] { return ManualLayout::frameOf(buttons).x == home.x + 40; }, 1s));
    // The distance is measured from home, not from where the buttons are now: 40 followed by 0
    // brings them back, where adding the two would leave them at 40.
    WindowControls::carry(0, window_.get());
    ASSERT_TRUE(spinUntil([&] { return ManualLayout::frameOf(buttons) == home; }, 1s));

    WindowControls::show(false, window_.get());
    EXPECT_FALSE(buttons.get_visible());
    WindowControls::show(true, window_.get());
    EXPECT_TRUE(buttons.get_visible());
    // The names before the colon in the fixture's layout stand on the leading side, in that order.
    EXPECT_EQ(lumvane::testing::buttonKinds(buttons), (std::vector<std::string>{"close", "minimize", "maximize"}))
        << "in the desktop's order";
}

TEST_F(PaneViewsWindowTests, TheLockupAndMarkTakeTheirScaledSizes) {
    struct Case { int percent; double lockupWidth, lockupHeight, markWidth, markHeight; };
    // At 100 percent the sizes keep their fractions; at 125 they are whole: 134.3 becomes 167.875
    // and then 168, 32.2 becomes 40.25 and then 40, 21.7 becomes 27.125 and then 27.
    const Case cases[] = {{100, 134.3, 32.2, 21.7, 40}, {125, 168, 40, 27, 50}};
    for (const auto& c : cases) {
        // The scale is set before the views are made, as their sizes are read from the new widgets
        // straight away.
        InterfaceSize::shared().set(InterfaceScale::stored(c.percent));
        auto* lockup = dynamic_cast<Glyph*>(Lockup::make("Lumvane"));
        ASSERT_NE(lockup, nullptr);
        EXPECT_EQ(lockup->width(), c.lockupWidth);
        EXPECT_EQ(lockup->height(), c.lockupHeight);
        // The lockup was never given a parent, so the test has to delete it itself.
        delete lockup;
        auto* words = StoppedPaneWords::make("Session stopped", std::nullopt, std::nullopt, std::nullopt);
        auto* mark = dynamic_cast<Glyph*>(words->get_first_child());
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->width(), c.markWidth);
        EXPECT_EQ(mark->height(), c.markHeight);
        delete words;
    }
}

// The key of a hint stands on a badge of the help fill, in the label ink; a key with no cap in
// the layout still leaves its (empty) badge.
TEST_F(PaneViewsWindowTests, HintRowsShowTheirKeysOnABadge) {
    const EmptyPane empty(Keymap::standard(), KeyboardLabels::current());
    ASSERT_TRUE(empty.start);
    ASSERT_FALSE(empty.start->keys.empty());
    struct Case { Gtk::Widget* words; std::string keys; };
    // The first row has the keymap's real key. The second has an empty key and must still get one
    // badge with a fill.
    const Case cases[] = {
        {EmptyPaneWords::make(empty), empty.start->keys},
        {StoppedPaneWords::make("Session stopped", std::nullopt, EmptyPane::Start{"", "Start session"}, std::nullopt), ""},
    };
    for (const auto& c : cases) {
        ground_->add(*c.words);
        ground_->onLayout = [&](double, double) {
            ManualLayout::place(*c.words, Rect({20, 20}, ManualLayout::fitting(*c.words)));
        };
        ground_->queue_allocate();
        const auto badges = testing::widgetsOfType<ChordBadge>(*c.words);
        ASSERT_EQ(badges.size(), 1u) << c.keys;
        ChordBadge& badge = *badges.front();
        ASSERT_TRUE(spinUntil([&] { return badge.get_width() > 0; }));
        EXPECT_EQ(badge.drawn, c.keys);
        EXPECT_EQ(badge.ink, Surfaces::label(0));
        // Holds for the empty key as well: without any text the badge is still at least as wide as
        // it is high.
        EXPECT_GE(badge.get_width(), badge.get_height());
        const auto title = badge.get_prev_sibling();
        ASSERT_NE(title, nullptr);
        EXPECT_NE(dynamic_cast<Gtk::Label*>(title), nullptr);

        // The fill is drawn where the text is not: its corner inside the rounding differs from
        // the row's ground beside it.
        const auto picture = testing::WidgetPicture::of(*c.words);
        graphene_point_t inside{};
        // Lies past the curve of the corner and close to the top edge, where the text doesn't
        // reach. It is translated into the words' coordinates because the picture is of the words,
        // not of the badge.
        const graphene_point_t corner = GRAPHENE_POINT_INIT(static_cast<float>(ChordBadge::cornerRadius), 2.0f);
        ASSERT_TRUE(gtk_widget_compute_point(badge.gobj(), c.words->gobj(), &corner, &inside));
        const int fillAlpha = picture.alpha(inside.x, inside.y);
        // Going back by the radius reaches the badge's left edge, and 2 more lands just outside
        // it, where nothing may be drawn.
        const int groundAlpha = picture.alpha(inside.x - ChordBadge::cornerRadius - 2, inside.y);
        EXPECT_GT(fillAlpha, 0) << c.keys;
        EXPECT_EQ(groundAlpha, 0) << c.keys;
        // The handler refers to this case's words, so it is cleared before they are removed; a
        // later pass would otherwise place a widget that is no longer a child of the ground.
        ground_->onLayout = nullptr;
        ground_->remove(*c.words);
    }
}

TEST_F(PaneViewsWindowTests, FittingTheStoppedWordsRewrapsOnlyTheirSentence) {
    auto* words = StoppedPaneWords::make("Session stopped", "Starting again runs a new shell in the same folder.",
                                         std::nullopt, 0.0);
    auto* sentence = dynamic_cast<Gtk::Label*>(words->get_last_child());
    ASSERT_NE(sentence, nullptr);
    int width = 0, height = 0;
    sentence->get_size_request(width, height);
    // The words were made for a width of 0, which is requested as 1.
    EXPECT_EQ(width, 1);
    const Size fitted = StoppedPaneWords::fit(*words, 120);
    // The same label is asked again, so fit has to change the existing sentence; one built anew
    // would leave this one at 1.
    sentence->get_size_request(width, height);
    EXPECT_EQ(width, 120);
    EXPECT_GE(fitted.width, 120);
    delete words;
}

TEST(DroppedItemsTests, LocalFilesInOrderFoldersMarkedRemoteOnesLeftOut) {
    // This test has no fixture and doesn't start GTK, so the file types have to be registered
    // here.
    Gio::init();
    testing::TemporaryFolder folder;
    const auto dir = folder.path() / "Projects";
    std::filesystem::create_directory(dir);
    std::ofstream(folder.path() / "a.txt") << "a";
    // The web address has no local path and drops out. The missing file stays in as a plain item,
    // since its path is known even though nothing is there.
    const std::vector<Glib::RefPtr<Gio::File>> files{
        Gio::File::create_for_path((folder.path() / "a.txt").string()), Gio::File::create_for_uri("https://example.org/x"),
        Gio::File::create_for_path(dir.string()), Gio::File::create_for_path((folder.path() / "gone").string())};
    EXPECT_EQ(droppedItems(files), (std::vector<FinderDrop::Item>{{(folder.path() / "a.txt").string(), false},
                                                                  {dir.string(), true},
                                                                  {(folder.path() / "gone").string(), false}}));
    Glib::Value<Glib::ustring> text;
    text.init(Glib::Value<Glib::ustring>::value_type());
    // A value holding text instead of a file list gives no items, not an error.
    text.set("not files");
    EXPECT_TRUE(droppedItems(text).empty());
}

} // namespace
} // namespace lumvane
