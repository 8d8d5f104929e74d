// The sidebar toggle and the split buttons under the real pointer and keyboard (xdotool), in a real
// pane container.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <glibmm/spawn.h>
#include <gtk/gtk.h>
#include <giomm/menu.h>
#include <gtkmm/window.h>

#include "Lumvane/Model/TerminalSession.h"
#include "Lumvane/Windows/PaneContainer.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;

// These tests move the display's real pointer and keys onto a freshly presented window, then run
// the GTK loop until the widgets have answered. An expected change is awaited with spinUntil. A
// change that must not come is given a fixed spinFor first, since its absence cannot be awaited.
// The pointer outlives each window, so SetUp and TearDown both move it, and every test starts with
// it away from the buttons.
class PaneButtonsPointerWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    void SetUp() override {
        window_ = std::make_unique<Gtk::Window>();
        window_->set_default_size(700, 400);
        container_ = std::make_unique<PaneContainer>(Keymap::standard(), false);
        WindowBackdrop::install(*window_, *container_);
        // The window buttons stand over the toggle's corner until a list column pushes the panes aside.
        WindowControls::show(false, window_.get());
        window_->present();
        // Until the first layout the toggle has no size, and centreOf would give its corner
        // instead of its middle.
        ASSERT_TRUE(spinUntil([&] { return container_->toggle().get_width() > 0; }));
        // This point lies inside the 700 by 400 window but off the buttons. Tests return to it
        // when they need a button to lose the pointer.
        xdotool("mousemove 600 300");
        ASSERT_TRUE(spinUntil([&] { return window_->is_active(); }, 3s)) << "the window never became active";
    }

    void TearDown() override {
        xdotool("mousemove 690 390");
        // The window goes before the container it shows. Left to member destruction the order
        // would be reversed, because container_ is declared last.
        window_->destroy();
        window_.reset();
        container_.reset();
    }

    // The call waits for xdotool to exit, and the GTK loop does not run meanwhile. The widgets see
    // the events only in the next spin, so a check right after it still reads the old state.
    static void xdotool(const std::string& arguments) { Glib::spawn_command_line_sync("xdotool " + arguments); }

    // A view's centre on the screen (the window stands at the screen's origin).
    std::string centreOf(Gtk::Widget& view) {
        double x = 0, y = 0;
        view.translate_coordinates(*window_, view.get_width() / 2.0, view.get_height() / 2.0, x, y);
        double shiftX = 0, shiftY = 0;
        // Widget coordinates start inside the window's surface, which can be larger by its shadow,
        // so the surface's own offset is added. With no offset, a 28 by 28 view at 16, 12 gives
        // "30 26".
        gtk_native_get_surface_transform(GTK_NATIVE(window_->gobj()), &shiftX, &shiftY);
        return std::to_string(static_cast<int>(x + shiftX)) + " " + std::to_string(static_cast<int>(y + shiftY));
    }

    std::unique_ptr<Gtk::Window> window_;
    std::unique_ptr<PaneContainer> container_;
};

TEST_F(PaneButtonsPointerWindowTests, TheToggleLightsAndActsExceptUnderTheFloatingList) {
    int presses = 0;
    container_->setOnToggle([&] { ++presses; });
    auto& toggle = container_->toggle();

    xdotool("mousemove " + centreOf(container_->toggle()));
    ASSERT_TRUE(spinUntil([&] { return toggle.isHovered(); }, 2s));
    ASSERT_TRUE(toggle.get_cursor());
    EXPECT_EQ(toggle.get_cursor()->get_name(), "pointer");
    xdotool("click 1");
    ASSERT_TRUE(spinUntil([&] { return presses == 1; }, 2s));

    // The floating list now covers the toggle: no light, no click.
    container_->setCoveredByTheList({0, 0, 200, 400});
    // No spin comes before this check: covering the toggle must put its light out at once, though
    // the pointer has not moved.
    EXPECT_FALSE(toggle.isHovered());
    xdotool("click 1");
    spinFor(300ms);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(toggle.isHovered());

    // Uncovered again, it answers the pointer where it stands.
    container_->setCoveredByTheList({});
    // The pointer still rests on the toggle and sends no new motion, so the light can return only
    // if uncovering works out the hover again.
    EXPECT_TRUE(toggle.isHovered());
    // Searching backwards from position 0 matches only at the start, so the label may go on after
    // these words.
    EXPECT_EQ(toggle.accessibleLabel().rfind("Toggle sidebar", 0), 0u);
    EXPECT_EQ(gtk_accessible_get_accessible_role(GTK_ACCESSIBLE(toggle.gobj())), GTK_ACCESSIBLE_ROLE_BUTTON);
}

TEST_F(PaneButtonsPointerWindowTests, AViewCoveringTheToggleKeepsItUnlit) {
    auto& toggle = container_->toggle();
    xdotool("mousemove " + centreOf(container_->toggle()));
    ASSERT_TRUE(spinUntil([&] { return toggle.isHovered(); }, 2s));
    xdotool("mousemove 600 300");
    // The light must be out before the cover arrives, or the later checks could not tell a kept
    // light from a new one.
    ASSERT_TRUE(spinUntil([&] { return !toggle.isHovered(); }, 2s));

    // A view over the toggle takes the pointer: the toggle under it is not lit.
    Gtk::Box cover;
    cover.set_size_request(60, 60);
    auto& overlay = WindowBackdrop::of(window_.get())->overlay();
    overlay.add(cover);
    // The overlay places its children only through this callback, so the cover has no size until
    // the allocation queued below has run it.
    overlay.onLayout = [&](double, double) { ManualLayout::place(cover, {0, 0, 60, 60}); };
    overlay.queue_allocate();
    ASSERT_TRUE(spinUntil([&] { return cover.get_width() > 0; }));
    xdotool("mousemove " + centreOf(container_->toggle()));
    spinFor(300ms);
    EXPECT_FALSE(toggle.isHovered());
    // Asking the toggle directly must give the same answer as the motion did: the view on top
    // still has the pointer.
    toggle.pointerAnswerChanged();
    EXPECT_FALSE(toggle.isHovered());
    // The cover is a local, so it has to leave the overlay before the test returns.
    overlay.remove(cover);
}

TEST_F(PaneButtonsPointerWindowTests, AltHeldOnEntryOffersTheChoosingSplitAndTheListCoverSilencesIt) {
    auto& strip = container_->strip();
    std::vector<Action> pressed;
    strip.show(PaneStrip("build", "/tmp/work", "/nowhere"));
    strip.setOffersSplits(true);
    // Only the downward split is refused, so one strip shows both an offered and a refused button.
    strip.setAnswer([](Action action) {
        return action == Action::newSessionDown ? TreeAct::Answer::unavailable(TreeAct::Reason::tooShort)
                                                : TreeAct::Answer::available("Offered " + std::string(title(action)));
    });
    strip.setOnSplit([&](Action action) { pressed.push_back(action); });
    auto& right = strip.right();
    ASSERT_TRUE(spinUntil([&] { return right.get_width() > 0; }));

    // Alt goes down before the pointer moves, so it is already held when the pointer enters the
    // button.
    xdotool("keydown alt mousemove " + centreOf(right));
    ASSERT_TRUE(spinUntil([&] { return right.isHovered(); }, 2s));
    EXPECT_EQ(right.get_tooltip_text().raw().rfind("Offered " + std::string(title(Action::newSessionRightChoosing)), 0), 0u)
        << right.get_tooltip_text();
    // The click comes before Alt is let go, so the press still carries it.
    xdotool("click 1 keyup alt");
    ASSERT_TRUE(spinUntil([&] { return pressed.size() == 1; }, 2s));
    EXPECT_EQ(pressed[0], Action::newSessionRightChoosing);

    // Without Alt, the plain split.
    xdotool("mousemove 600 300");
    ASSERT_TRUE(spinUntil([&] { return !right.isHovered(); }, 2s));
    xdotool("mousemove " + centreOf(right) + " click 1");
    ASSERT_TRUE(spinUntil([&] { return pressed.size() == 2; }, 2s));
    EXPECT_EQ(pressed[1], Action::newSessionRight);

    // An unavailable split neither lights nor acts.
    xdotool("mousemove " + centreOf(strip.down()) + " click 1");
    spinFor(300ms);
    EXPECT_FALSE(strip.down().isHovered());
    EXPECT_EQ(pressed.size(), 2u);

    // Under the floating list nothing lights or clicks.
    xdotool("mousemove " + centreOf(right));
    ASSERT_TRUE(spinUntil([&] { return right.isHovered(); }, 2s));
    // This rectangle is as large as the window, so both split buttons are under it wherever the
    // strip stands.
    strip.setCoveredByTheList({0, 0, 700, 400});
    EXPECT_FALSE(right.isHovered());
    xdotool("click 1");
    spinFor(300ms);
    EXPECT_EQ(pressed.size(), 2u);
}

// The joined view's split buttons ask the container's answer and report to its act, for their own
// pane; an answer installed after the tree shows takes effect at once.
TEST_F(PaneButtonsPointerWindowTests, JoinedSplitButtonsAskAndActThroughTheContainer) {
    namespace t = lumvane::testing;
    t::TemporaryFolder folder;
    std::vector<std::shared_ptr<TerminalSession>> sessions;
    for (std::uint8_t number : {1, 2})
        sessions.push_back(std::make_shared<TerminalSession>(
            Session(t::id(number), SessionKind::terminal, folder.string()), true, [](const Diagnostics::Event&) {}));
    container_->showTree(PaneTree(t::id(200), t::right(0.5, t::pane(1), t::pane(2)), t::id(1)), sessions, SessionList(),
                         std::nullopt);
    JoinedPaneView* joined = container_->joined();
    ASSERT_NE(joined, nullptr);
    joined->canStartRestored = false;
    const auto rightOf = [&](std::uint8_t number) -> PaneSplitButton& {
        // The leaf gives only const access to its strip, while hovering and clicking need the
        // button itself.
        return const_cast<PaneStripView&>(joined->leaf(t::id(number))->strip).right();
    };
    // The leaf is looked up again on each turn and tested for null before its button is measured.
    ASSERT_TRUE(spinUntil([&] { return joined->leaf(t::id(2)) && rightOf(2).get_width() > 0; }));
    PaneSplitButton& first = rightOf(1);
    PaneSplitButton& second = rightOf(2);
    // With no answer installed yet, a split button counts as unavailable.
    EXPECT_FALSE(first.available());
    EXPECT_FALSE(second.available());

    std::vector<std::pair<Action, Uuid>> asked;
    std::vector<std::pair<Action, Uuid>> acted;
    // The answer depends on the pane alone, so a button asking for its neighbour's pane would come
    // out the wrong way round.
    container_->setTreeAnswer([&](Action action, const Uuid& pane) {
        asked.emplace_back(action, pane);
        return pane == t::id(2) ? TreeAct::Answer::available("Beside two") : TreeAct::Answer::unavailable(TreeAct::Reason::tooNarrow);
    });
    // Nothing spins between installing the answer and these checks, so setTreeAnswer itself must
    // make the buttons ask again.
    EXPECT_FALSE(first.available());
    EXPECT_TRUE(second.available());
    EXPECT_NE(std::find(asked.begin(), asked.end(), std::pair{Action::newSessionRight, t::id(1)}), asked.end());
    container_->treeAct = [&](Action action, const Uuid& pane) { acted.emplace_back(action, pane); };

    xdotool("mousemove " + centreOf(second) + " click 1");
    ASSERT_TRUE(spinUntil([&] { return !acted.empty(); }, 2s));
    // Comparing the whole list also catches a second report from the same click, or one for the
    // wrong pane.
    EXPECT_EQ(acted, (std::vector<std::pair<Action, Uuid>>{{Action::newSessionRight, t::id(2)}}));
    xdotool("mousemove " + centreOf(first) + " click 1");
    spinFor(300ms);
    EXPECT_EQ(acted.size(), 1u) << "an unavailable split does not act";
    container_->empty();
    joined->release();
}

TEST_F(PaneButtonsPointerWindowTests, ARightClickOpensTheMenuAfterTheContextHookAndOnlyWithAMenu) {
    auto& toggle = container_->toggle();
    int hooked = 0;
    toggle.onContextClick = [&] { ++hooked; };
    xdotool("mousemove " + centreOf(toggle) + " click 3");
    spinFor(300ms);
    // With no menu set, a right click must not even reach the hook.
    EXPECT_EQ(hooked, 0);

    auto menu = Gio::Menu::create();
    menu->append("Copy session ID", "app.copy");
    toggle.setMenu(menu);
    // The pointer is still on the toggle from the first right click, so no move is needed.
    xdotool("click 3");
    ASSERT_TRUE(spinUntil([&] { return toggle.menu() != nullptr && toggle.menu()->get_visible(); }, 2s));
    EXPECT_EQ(hooked, 1);
    toggle.menu()->popdown();
}

TEST_F(PaneButtonsPointerWindowTests, OnlyLeavingTheWindowCountsAsThePointerLeaving) {
    int left = 0;
    auto& overlay = WindowBackdrop::of(window_.get())->overlay();
    overlay.pointerLeft = [&] { ++left; };
    Gtk::Box floating;
    overlay.add(floating);
    overlay.onLayout = [&](double, double) { ManualLayout::place(floating, {100, 100, 200, 200}); };
    overlay.queue_allocate();
    ASSERT_TRUE(spinUntil([&] { return floating.get_width() > 0; }));

    // Going into the child and out again crosses widget borders within the window, which must not
    // count as leaving it.
    xdotool("mousemove " + centreOf(floating));
    spinFor(200ms);
    xdotool("mousemove 600 300");
    spinFor(200ms);
    EXPECT_EQ(left, 0);
    // The window is 700 by 400 at the screen's origin, so this point is outside it.
    xdotool("mousemove 1000 700");
    EXPECT_TRUE(spinUntil([&] { return left == 1; }, 2s));
    overlay.remove(floating);
}

} // namespace
} // namespace lumvane
