// Find in terminal on a real shell in a joined view, typed with xdotool: the refusals, searching
// both ways, the stale results, and every way the find ends.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <gtk/gtk.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/Surfaces.h"
#include "Lumvane/Windows/TerminalFindController.h"
#include "Support/JoinedPaneFixture.h"
#include "Support/ScreenPointer.h"
#include "Support/WidgetPicture.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;
using lumvane::testing::xdotool;
namespace t = lumvane::testing;
using Status = TerminalFind::Status;

// Types into and clicks on a live window and checks three things: the find's state, the words on
// its bar and the pixels drawn. SetUp leaves three panes shown, the window active, the keyboard in
// the first terminal and one known line printed there. The tests open the find on that pane,
// change something (keys, output, size, a click, a restart) and spin the main loop before they
// look. State is read through find(), while drawn() compares the rendered view with a point of
// bare strip.
class TerminalFindKeyboardWindowTests : public t::JoinedPaneFixture {
protected:
    void SetUp() override {
        JoinedPaneFixture::SetUp();
        // The last byte of a pane's id is its terminal's index plus one: an id ending in 3 focuses
        // terminal(2).
        view_->onChoose = [this](const Uuid& pane) { terminal(pane.bytes()[15] - 1).focusTerminal(); };
        showAndSettle(threePanes());
        xdotool("mousemove 450 300");
        // xdotool's keys go to whichever window has the focus, so nothing may be typed before this
        // one is active.
        ASSERT_TRUE(spinUntil([&] { return window_->is_active(); }, 3s)) << "the window never became active";
        terminal(0).focusTerminal();
        terminal(0).send("printf 'alpha beta gamma beta\\n'\n");
        // The echoed command shows a backslash and an n after the last beta; only printf's own
        // output has a real newline there, so the wait cannot end on the echo.
        ASSERT_TRUE(spinUntil([&] { return terminal(0).screenText().find("gamma beta\n") != std::string::npos; }));
        // Time for the prompt to follow: output that arrives after a search would turn its status
        // stale.
        spinFor(100ms);
    }

    TerminalFindController& find() { return view_->terminalFind(); }
    bool isOpen() { return view_->hasTerminalFind() && find().state().has_value(); }

    // The first pane must hold the tree's focus, or openFind refuses it; a test that moved the
    // keys away focuses terminal(0) again first.
    void openOnTheFirst() {
        view_->openFind(sessions_[0]);
        ASSERT_TRUE(isOpen());
        ASSERT_TRUE(find().ownsInput());
    }

    // Keys are xdotool key names separated by spaces: "b e t a" is four presses, "shift+Return"
    // one chord. The spin afterwards lets GTK handle them before the test looks.
    void type(const std::string& keys) {
        xdotool("key --delay 30 " + keys);
        spinFor(150ms);
    }

    // Only for an open find: the state is empty once it has closed.
    Status status() { return find().state()->status(); }
    std::string said() { return find().bar().status().get_text(); }
    // The opacity the status is written in, from its label's attributes.
    double statusOpacity() {
        PangoAttrList* list = gtk_label_get_attributes(const_cast<GtkLabel*>(find().bar().status().gobj()));
        PangoAttrIterator* at = list == nullptr ? nullptr : pango_attr_list_get_iterator(list);
        const PangoAttribute* alpha = at == nullptr ? nullptr : pango_attr_iterator_get(at, PANGO_ATTR_FOREGROUND_ALPHA);
        // Pango's alpha has 16 bits, so 65535 is opaque and 32768 about 0.5; a label without the
        // attribute counts as 1. Only the attributes at the start of the text are looked at.
        const double opacity = alpha == nullptr ? 1 : reinterpret_cast<const PangoAttrInt*>(alpha)->value / 65535.0;
        if (at != nullptr)
            pango_attr_iterator_destroy(at);
        return opacity;
    }

    // Whether the joined view, as its window renders it, draws anything but `ground`'s colour
    // inside the widget's frame: a widget left out of its parent's drawing shows the ground only.
    bool drawn(const Gtk::Widget& widget, graphene_point_t ground) {
        spinFor(100ms);
        const auto picture = t::WidgetPicture::of(*view_);
        graphene_rect_t frame{};
        // The frame is in the view's coordinates, which are the picture's too. Without a common
        // ancestor there is no frame, and the widget counts as not drawn.
        if (!gtk_widget_compute_bounds(const_cast<GtkWidget*>(widget.gobj()), view_->gobj(), &frame))
            return false;
        const auto plain = picture.at(ground.x, ground.y);
        // The outermost points are left out, so what touches the frame's edge from outside does
        // not count: a frame from 10 with height 20 is read from 11 to 28.
        for (float y = frame.origin.y + 1; y < frame.origin.y + frame.size.height - 1; ++y)
            for (float x = frame.origin.x + 1; x < frame.origin.x + frame.size.width - 1; ++x)
                if (picture.at(x, y) != plain)
                    return true;
        return false;
    }
    // A point of the card's ground in the first pane's strip, left of the bar and right of the toggle.
    graphene_point_t stripGround() {
        const Rect pane = view_->frames()->panes().at(t::id(1));
        return GRAPHENE_POINT_INIT(static_cast<float>(pane.x + 60), static_cast<float>(pane.y + 2));
    }
};

TEST_F(TerminalFindKeyboardWindowTests, RefusedPanesOpenNothing) {
    view_->openFind(sessions_[1]);
    EXPECT_FALSE(isOpen()) << "not the tree's focus";

    sessions_[0]->session.isStopped = true;
    view_->refresh(SessionList());
    view_->openFind(sessions_[0]);
    EXPECT_FALSE(isOpen()) << "stopped";
    // Running again, so that the width is the only reason left for the next refusal.
    sessions_[0]->session.isStopped = false;
    view_->refresh(SessionList());

    // The first pane takes half of 640: narrower than 360.
    host_->resize(640, 540);
    view_->settle();
    ASSERT_LT(view_->findWidth(t::id(1)), TerminalFind::narrowestPane);
    view_->openFind(sessions_[0]);
    EXPECT_FALSE(isOpen()) << "too narrow";
}

TEST_F(TerminalFindKeyboardWindowTests, ReturnAndShiftReturnFindBothWaysAndOutputMakesThemStale) {
    openOnTheFirst();
    auto& strip = const_cast<PaneStripView&>(view_->leaf(t::id(1))->strip);
    EXPECT_EQ(find().bar().get_parent(), &strip);
    EXPECT_FALSE(strip.right().get_visible()) << "the bar stands where the split buttons were";
    EXPECT_FALSE(find().bar().next().get_sensitive());

    type("b e t a");
    EXPECT_TRUE(drawn(find().bar().field(), stripGround())) << "the open bar's field is drawn where it stands";
    EXPECT_EQ(find().state()->query(), "beta");
    EXPECT_EQ(status(), Status::edited);
    EXPECT_TRUE(find().bar().next().get_sensitive());
    EXPECT_EQ(said(), "Press Return to find.");
    EXPECT_NEAR(statusOpacity(), Surfaces::label(1).get_alpha(), 0.001) << "in the secondary ink";

    type("Return");
    EXPECT_EQ(status(), Status::found);
    EXPECT_EQ(terminal(0).selectionText(), "beta");
    type("shift+Return");
    EXPECT_EQ(status(), Status::found);
    EXPECT_EQ(terminal(0).selectionText(), "beta");
    // The added z makes a query the output does not hold.
    type("z Return");
    EXPECT_EQ(status(), Status::missed);
    EXPECT_EQ(said(), "No match in retained output.");

    terminal(0).send("echo more\n");
    ASSERT_TRUE(spinUntil([&] { return status() == Status::output; }));
    EXPECT_EQ(said(), "Output changed. Press Return to find.");
    // Taken once the status is already stale, so the next output must leave the count as it is.
    // That nothing happens cannot be waited for, hence the fixed spin.
    const auto results = find().state()->resultGeneration();
    terminal(0).send("echo again\n");
    spinFor(200ms);
    EXPECT_EQ(find().state()->resultGeneration(), results) << "a stale status is not rewritten";

    // The sequence switches to the alternate screen. Unlike further output, this does replace a
    // stale output status.
    terminal(0).send("printf '\\033[?1049h'\n");
    ASSERT_TRUE(spinUntil([&] { return status() == Status::screen; }));
    EXPECT_EQ(said(), "Screen changed. Press Return to find.");

    type("Escape");
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(find().bar().get_parent(), nullptr);
    EXPECT_TRUE(strip.right().get_visible());
    EXPECT_TRUE(terminal(0).hasTerminalFocus()) << "Escape hands the keys back";
}

TEST_F(TerminalFindKeyboardWindowTests, NarrowingAClickOutsideOrARestartCloseWithoutMovingTheKeys) {
    openOnTheFirst();
    host_->resize(640, 540);
    view_->settle();
    EXPECT_FALSE(isOpen()) << "narrowed below 360";
    EXPECT_FALSE(terminal(0).hasTerminalFocus());
    EXPECT_TRUE(drawn(const_cast<PaneStripView&>(view_->leaf(t::id(1))->strip).right(), stripGround()))
        << "the split buttons are drawn again in the strip the bar left while its pane was laid out";

    // Wide enough again; the narrowing left the keys outside the terminal, so it is focused before
    // the find reopens.
    host_->resize(900, 540);
    view_->settle();
    terminal(0).focusTerminal();
    openOnTheFirst();
    const Rect other = view_->frames()->terminals().at(t::id(3));
    xdotool("mousemove " + t::onScreen(*window_, *view_, other.x + 40, other.y + 40) + " click 1");
    ASSERT_TRUE(spinUntil([&] { return !isOpen(); }, 2s));
    spinFor(100ms);
    EXPECT_FALSE(terminal(0).hasTerminalFocus()) << "a click elsewhere gives the first terminal nothing";

    terminal(0).focusTerminal();
    openOnTheFirst();
    terminal(0).terminate();
    sessions_[0]->start(std::nullopt, {});
    // Checked before the loop runs: the find is invalid at once, but closes only when the new
    // program writes.
    EXPECT_FALSE(find().valid()) << "a restarted program is another one";
    ASSERT_TRUE(spinUntil([&] { return !isOpen(); }, 5s)) << "its first output closes the find";
}

// An input method's Return ends its composition and must not search as well.
TEST_F(TerminalFindKeyboardWindowTests, TheReturnOfACompositionDoesNotSearch) {
    openOnTheFirst();
    type("b e t a");
    GtkEditable* text = gtk_editable_get_delegate(GTK_EDITABLE(find().bar().field().gobj()));
    // The signal belongs to the GtkText inside the field, so it is emitted there. Text that is not
    // empty starts a composition, and the empty text below ends it.
    g_signal_emit_by_name(text, "preedit-changed", "\xe3\x81\x82");
    ASSERT_TRUE(find().bar().composing());
    type("Return");
    EXPECT_EQ(status(), Status::edited);
    g_signal_emit_by_name(text, "preedit-changed", "");
    type("Return");
    EXPECT_EQ(status(), Status::found);
}

// For a person to look at: the open bar with a missed query, at 100 % and 150 %, into the folder
// LUMVANE_SCREENSHOTS names.
TEST_F(TerminalFindKeyboardWindowTests, Screenshots) {
    const char* folder = std::getenv("LUMVANE_SCREENSHOTS");
    if (folder == nullptr)
        GTEST_SKIP() << "LUMVANE_SCREENSHOTS names no folder";
    for (const int percent : {100, 150}) {
        InterfaceSize::shared().set(InterfaceScale{percent});
        openOnTheFirst();
        type("b e t a z Return");
        EXPECT_TRUE(drawn(find().bar().field(), stripGround())) << percent;
        t::screenshot(std::string(folder) + "/find-bar-" + std::to_string(percent) + ".png");
        find().dismiss(true);
    }
    // The size is shared by the whole process; left at 150 %, it would reach the tests that run
    // after this one.
    InterfaceSize::shared().set(InterfaceScale{});
}

} // namespace
} // namespace lumvane
