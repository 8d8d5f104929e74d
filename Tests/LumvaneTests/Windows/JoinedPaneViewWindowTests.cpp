// The joined pane view in a real window, with real shells on real pseudo-terminals.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/JoinedPaneView.h"
#include "Lumvane/Windows/SessionWindow.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "Support/FileContents.h"
#include "Support/JoinedPaneFixture.h"
#include "Support/GtkLoop.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/SessionListBuilders.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;
namespace t = lumvane::testing;

// Shows pane trees over live shells and checks that three accounts agree: the frames PaneFrames
// computes, the places the widgets really take, and what the shells report or write to files.
// Layout and shell output arrive through the main loop, so a check on them comes after a spin or a
// wait. The earlier tests use the fixture's own view, the later ones a SessionWindow given the
// same sessions. A terminal widget can have only one parent, so a view that already holds the
// terminals has to release them before another window shows them.
class JoinedPaneViewWindowTests : public t::JoinedPaneFixture {};

TEST_F(JoinedPaneViewWindowTests, EveryPieceStandsAtItsFramesAndTerminalsMoveNotRebuild) {
    showAndSettle(threePanes());
    const PaneFrames& frames = *view_->frames();
    ASSERT_EQ(frames.order(), t::ids({1, 2, 3}));
    for (std::uint8_t number : {1, 2, 3}) {
        const auto* leaf = view_->leaf(t::id(number));
        ASSERT_NE(leaf, nullptr);
        const Rect pane = frames.panes().at(t::id(number));
        EXPECT_EQ(ManualLayout::frameOf(leaf->card), pane);
        EXPECT_EQ(ManualLayout::frameOf(leaf->strip), (Rect{pane.x, pane.y, pane.width, 50}));
        EXPECT_EQ(ManualLayout::frameOf(*leaf->session->terminal()), frames.terminals().at(t::id(number)));
        // The first strip shares its corner with the toggle, so its content starts at 46: the
        // toggle's 28 points, 8 and 10 more. The others start at 8.
        EXPECT_EQ(leaf->strip.leading(), number == 1 ? 28 + 8 + 10 : 8);
    }
    EXPECT_EQ(ManualLayout::frameOf(view_->toggle()), (Rect{8, 4, 28, 28}));
    // stty prints rows before columns, so 24 rows of 80 columns must read "24 80" and a line end.
    for (int index : {0, 1, 2})
        EXPECT_EQ(sttySize(index), std::to_string(terminal(index).rows()) + " " +
                                       std::to_string(terminal(index).columns()) + "\n");

    // A separation: 3 leaves the tree and the view, 1 and 2 keep their terminals in place.
    Gtk::Widget* first = &terminal(0);
    view_->show(PaneTree(t::id(200), t::right(0.5, t::pane(1), t::pane(2)), t::id(1)),
                {sessions_[0], sessions_[1]}, SessionList(), std::nullopt);
    // Pane 3's terminal loses its parent but lives on, because its session and not the view keeps
    // it.
    spinFor(50ms);
    EXPECT_EQ(terminal(0).get_parent(), view_.get());
    EXPECT_EQ(first, &terminal(0));
    EXPECT_EQ(terminal(2).get_parent(), nullptr);
    EXPECT_EQ(view_->leaf(t::id(3)), nullptr);
    EXPECT_EQ(ManualLayout::frameOf(terminal(1)), view_->frames()->terminals().at(t::id(2)));
}

TEST_F(JoinedPaneViewWindowTests, ABurstOfSizesReachesTheProgramsOnceAfterQuiet) {
    showAndSettle(threePanes());
    const std::string before = sttySize(0);
    const Rect applied = ManualLayout::frameOf(terminal(0));

    for (int step = 1; step <= 20; ++step) {
        // Step 20 ends at 900 - 200 by 540 - 100, the 700 by 440 that has to be applied later.
        // Until then the terminal keeps its old size at every step.
        host_->resize(900 - 10 * step, 540 - 5 * step);
        EXPECT_EQ(ManualLayout::frameOf(terminal(0)).size(), applied.size());
    }
    EXPECT_TRUE(view_->geometry().pending.has_value());
    EXPECT_EQ(sttySize(0), before);

    // The held size is cleared when it is applied, so an empty pending marks the end of the quiet
    // time. The shell's own answer below then proves that the new size reached it.
    ASSERT_TRUE(spinUntil([&] { return !view_->geometry().pending; }, 2s));
    EXPECT_EQ(view_->geometry().applied, (Size{700, 440}));
    EXPECT_EQ(ManualLayout::frameOf(terminal(0)), view_->frames()->terminals().at(t::id(1)));
    EXPECT_NE(sttySize(0), before);

    // Going back to the applied size drops a held one.
    host_->resize(800, 500);
    // 700 by 440 is the size already applied, so nothing is left to wait for and the held 800 by
    // 500 must not be applied later.
    host_->resize(700, 440);
    EXPECT_FALSE(view_->geometry().pending.has_value());
}

TEST_F(JoinedPaneViewWindowTests, RestoredSessionsStartOnceTheRoomFirstSettled) {
    // Set before the tree is shown, since showing it could otherwise start the shells.
    view_->canStartRestored = false;
    showAndSettle(threePanes());
    spinFor(100ms);
    for (int index : {0, 1, 2})
        EXPECT_FALSE(terminal(index).isRunning()) << index;

    view_->firstRoomSettled();
    std::vector<pid_t> pids;
    // No wait comes before these checks, so the shells have to be started within the call itself.
    for (int index : {0, 1, 2}) {
        EXPECT_TRUE(terminal(index).isRunning()) << index;
        EXPECT_FALSE(sessions_[index]->awaitingStart);
        pids.push_back(terminal(index).shellPid());
    }
    // A second call, a new size and a settle must all leave the running shells alone. A shell
    // started again would have another process id.
    view_->firstRoomSettled();
    host_->resize(700, 440);
    view_->settle();
    for (int index : {0, 1, 2})
        EXPECT_EQ(terminal(index).shellPid(), pids[index]) << index;
}

// For a person to look at: the screen, into the file a variable names, when it is set.
void screenshot(const char* variable) {
    // Without the variable this does nothing, so ordinary runs need no screenshot tool.
    const char* file = std::getenv(variable);
    if (file == nullptr)
        return;
    spinFor(100ms);
    static_cast<void>(std::system((std::string("import -window root ") + file).c_str()));
}

// Wraps a string in the typed value that a text drop delivers. The type has to be set by init
// before set can store anything. The return copies into the base class, which holds the whole
// GValue, so type and text survive.
Glib::ValueBase textValue(const std::string& text) {
    Glib::Value<Glib::ustring> value;
    value.init(Glib::Value<Glib::ustring>::value_type());
    value.set(text);
    return value;
}

TEST_F(JoinedPaneViewWindowTests, DropsTypeIntoThePaneUnderThemAfterChoosingIt) {
    view_->firstRoomSettled();
    showAndSettle(threePanes());
    std::vector<Uuid> chosen;
    view_->onChoose = [&](const Uuid& pane) { chosen.push_back(pane); };
    const PaneFrames& frames = *view_->frames();
    const Rect second = frames.panes().at(t::id(2));
    const auto out = folder_.path() / "dropped";
    // Raw mode without echo passes the bytes on unchanged, and cat writes them to the file. The
    // printf turns on bracketed paste; the wait below makes sure the terminal has read that before
    // the drop.
    terminal(1).send("stty raw -echo; printf '\\033[?2004h'; cat > " + out.string() + "\n");
    ASSERT_TRUE(spinUntil([&] { return terminal(1).bracketedPaste(); }));

    const auto value = textValue("echo \x1b[31mhi");
    EXPECT_TRUE(view_->drop(value, second.x + 40, second.y + 80));
    EXPECT_EQ(chosen, t::ids({2}));
    // The end marker is written last, so once it is in the file the whole paste is there.
    ASSERT_TRUE(spinUntil([&] { return t::contents(out).find("[201~") != std::string::npos; }));
    // Only the escape byte inside the text is removed and its printable rest, [31m, stays. The
    // escapes left are those of the two paste markers; one kept from the text could end the paste
    // early.
    EXPECT_EQ(t::contents(out), "\x1b[200~echo [31mhi\x1b[201~");

    // Control characters alone send nothing, yet the drop is taken.
    EXPECT_TRUE(view_->drop(textValue("\x1b\x07"), second.x + 40, second.y + 80));

    // The gutter between the panes and a stopped pane refuse.
    const Rect first = frames.panes().at(t::id(1));
    // Four points past the first pane is the middle of the 8-point gap.
    EXPECT_FALSE(view_->droppedText(value, first.maxX() + 4, first.y + 80));
    const Rect third = frames.panes().at(t::id(3));
    sessions_[2]->session.stopped(true);
    EXPECT_FALSE(view_->drop(value, third.x + 40, third.y + 80));
    // The two drops on pane 2 each chose it, even the one that typed nothing; the refused ones
    // chose no pane.
    EXPECT_EQ(chosen.size(), 2u);

    // A stopped pane shows its words over its hidden terminal; starting again takes them away.
    view_->refresh(SessionList());
    ASSERT_NE(view_->leaf(t::id(3))->stopped, nullptr);
    EXPECT_FALSE(terminal(2).get_visible());
    // The words are a new widget and have no frame until the main loop has laid them out.
    spinFor(50ms);
    const Rect words = ManualLayout::frameOf(*view_->leaf(t::id(3))->stopped);
    EXPECT_GT(words.width, 0);
    EXPECT_GE(words.x, third.x);
    EXPECT_LE(words.maxX(), third.maxX());
    screenshot("LUMVANE_SCREENSHOT");
    sessions_[2]->session.stopped(false);
    view_->refresh(SessionList());
    EXPECT_EQ(view_->leaf(t::id(3))->stopped, nullptr);
    EXPECT_TRUE(terminal(2).get_visible());
}

TEST_F(JoinedPaneViewWindowTests, ASessionWindowShowsItsPanesUnderItsTitleAndReportsItsClose) {
    SessionWindow detached(7, t::id(150), {700, 420}, {300, 160});
    std::vector<std::uint64_t> closed;
    detached.onClose = [&](std::uint64_t id) { closed.push_back(id); };
    detached.window().present();
    auto& panes = detached.panes();
    detached.pane().showTree(PaneTree(t::id(201), t::pane(1), t::id(1)), {sessions_[0]}, SessionList(), std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return panes.frames().has_value(); }));
    // A single pane has no divider to adjust; the second tree, with two panes, has one.
    EXPECT_FALSE(detached.canAdjustPaneDividers());

    detached.pane().showTree(PaneTree(t::id(201), t::right(0.5, t::pane(1), t::pane(2)), t::id(1)),
                             {sessions_[0], sessions_[1]}, SessionList(), std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return panes.frames()->order().size() == 2; }));
    EXPECT_TRUE(detached.canAdjustPaneDividers());
    EXPECT_EQ(panes.leaf(t::id(1))->strip.leading(), 88);
    EXPECT_EQ(panes.leaf(t::id(2))->strip.leading(), 8);
    EXPECT_FALSE(panes.toggle().get_visible());
    int minimumWidth = 0, minimumHeight = 0;
    detached.window().get_size_request(minimumWidth, minimumHeight);
    EXPECT_EQ(minimumWidth, 300);
    EXPECT_GT(minimumHeight, 160);

    // These are copies, so the titles go only into the list given to read and the running sessions
    // keep theirs.
    Session first = sessions_[0]->session;
    Session second = sessions_[1]->session;
    first.title = "one";
    second.title = "two";
    detached.read(SessionList({ProjectSessions(t::project(1), {first, second})}, nullptr, nullptr, JoinedRows()));
    EXPECT_FALSE(detached.window().get_title().empty());
    screenshot("LUMVANE_SESSION_WINDOW_SCREENSHOT");
    // With the sessions gone from the list the title is emptied, not left at its last words.
    detached.read(SessionList());
    EXPECT_EQ(detached.window().get_title(), "");

    detached.window().close();
    spinFor(50ms);
    // The window reports the number it was built with, exactly once.
    EXPECT_EQ(closed, std::vector<std::uint64_t>{7});
    EXPECT_FALSE(detached.window().get_visible());
}

// At 150 % the toggle and the first strip's leading grow, while the cards, the strips' height and
// the gutters keep their fixed lengths; so does a session window's 88-point leading.
TEST_F(JoinedPaneViewWindowTests, ALargerInterfaceSizeScalesOnlyTheScaledChrome) {
    InterfaceSize::shared().set(InterfaceScale{150});
    showAndSettle(threePanes());
    const PaneFrames& frames = *view_->frames();
    EXPECT_EQ(frames.panes().at(t::id(2)).x - frames.panes().at(t::id(1)).maxX(), 8);
    for (std::uint8_t number : {1, 2, 3}) {
        const auto* leaf = view_->leaf(t::id(number));
        const Rect pane = frames.panes().at(t::id(number));
        EXPECT_EQ(ManualLayout::frameOf(leaf->strip), (Rect{pane.x, pane.y, pane.width, 50}));
        EXPECT_EQ(ManualLayout::frameOf(*leaf->session->terminal()), frames.terminals().at(t::id(number)));
        // The toggle's 28 and the 10 grow by half to 42 and 15 while the 8 between them stays,
        // which makes 65.
        EXPECT_EQ(leaf->strip.leading(), number == 1 ? 42 + 8 + 15 : 8);
    }
    EXPECT_EQ(ManualLayout::frameOf(view_->toggle()), (Rect{8, 4, 42, 42}));
    screenshot("LUMVANE_SCREENSHOT_150");

    view_->release(); // the terminals move on
    SessionWindow detached(9, t::id(150), {700, 420}, {300, 160});
    detached.window().present();
    auto& panes = detached.panes();
    detached.pane().showTree(PaneTree(t::id(201), t::right(0.5, t::pane(1), t::pane(2)), t::id(1)),
                             {sessions_[0], sessions_[1]}, SessionList(), std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return panes.frames().has_value(); }));
    EXPECT_EQ(panes.leaf(t::id(1))->strip.leading(), 88);
    screenshot("LUMVANE_SESSION_WINDOW_SCREENSHOT_150");
    detached.window().destroy();
    InterfaceSize::shared().set(InterfaceScale{100});
}

// 200,000 titles as fast as the shell prints them in a session window's pane, the window told of
// each: the window's title and the pane's strip follow at most once a frame and end at the last.
TEST_F(JoinedPaneViewWindowTests, AFloodOfTitlesRetitlesASessionWindowAtMostOncePerFrame) {
    SessionWindow detached(8, t::id(150), {700, 420}, {300, 160});
    detached.window().present();
    auto& panes = detached.panes();
    detached.pane().showTree(PaneTree(t::id(201), t::pane(1), t::id(1)), {sessions_[0]}, SessionList(), std::nullopt);
    // The shell starts once the window's room has first settled.
    ASSERT_TRUE(spinUntil([&] { return panes.frames().has_value() && sessions_[0]->tenure().started.has_value(); }));
    // The list is built when the window asks for it, not when a title arrives, so a read that
    // stands for many titles still gets the newest.
    detached.latestList = [&] {
        return SessionList({ProjectSessions(t::project(1), {sessions_[0]->session})}, nullptr, nullptr, JoinedRows());
    };
    sessions_[0]->onTitle = [&] { detached.readSoon(); };
    int titles = 0, strips = 0, frames = 0;
    detached.window().property_title().signal_changed().connect([&] { ++titles; });
    const Gtk::Label& strip = panes.leaf(t::id(1))->strip.title();
    // The cast is there only to connect a signal; the label itself is not changed.
    const_cast<Gtk::Label&>(strip).property_label().signal_changed().connect([&] { ++strips; });
    detached.window().add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>&) {
        ++frames;
        // Returning true keeps the callback installed, so it counts frames for the whole flood.
        return true;
    });
    // The last words are printed from two parts, so the echoed command line reads "flood %s" and
    // only the output can contain "flood over".
    terminal(0).send("awk 'BEGIN { for (i = 0; i < 200000; i++) printf \"\\033]2;title %d\\007\", i }'; "
                     "printf 'flood %s' over\n");
    ASSERT_TRUE(spinUntil([&] { return terminal(0).screenText().find("flood over") != std::string::npos; }, 60s))
        << terminal(0).screenText();
    // The end of the flood can be on the screen before the last title is shown, so the strip gets
    // a wait of its own.
    ASSERT_TRUE(spinUntil([&] { return strip.get_label() == "title 199999"; })) << strip.get_label();
    EXPECT_EQ(detached.window().get_title(), "title 199999");
    // The extra one allows for a change before the first counted frame.
    EXPECT_LE(titles, frames + 1);
    EXPECT_LE(strips, frames + 1);
    // A twentieth of the 200,000 titles; this bound holds however many frames were counted.
    EXPECT_LT(titles, 10000);
    // The callback refers to the local window, which is gone at the end of the test while the
    // session belongs to the fixture and lasts longer.
    sessions_[0]->onTitle = nullptr;
}

} // namespace
} // namespace lumvane
