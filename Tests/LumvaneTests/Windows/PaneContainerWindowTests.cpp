// The pane container in a real window, with a real terminal on a real pseudo-terminal.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gdk/gdk.h>
#include <gdkmm/frameclock.h>
#include <gtkmm/window.h>

#include "Lumvane/Engine/TerminalView.h"
#include "Lumvane/Windows/PaneContainer.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "LumvaneCore/Commands/PasteBytes.h"
#include "Support/FileContents.h"
#include "Support/GtkLoop.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;

// Gives the container whatever size the test asks for, as a window or a split would.
class Host : public ManualLayout {
public:
    explicit Host(PaneContainer& container) : container_(container) {
        add(container_);
        // The width and height the pass hands in are ignored; the container gets the two fields
        // instead. That lets a test lay it out at 860 by 520 or at 660 by 420 while the window
        // itself stays as it is.
        onLayout = [this](double, double) { place(container_, {0, 0, width, height}); };
    }
    // One layout pass at a new size, at once.
    void resize(double w, double h) {
        // The fields are set before anything is laid out, because the pass queued below reads them
        // again through onLayout. With old values there, that pass would put the container back to
        // its former size.
        width = w;
        height = h;
        // Allocating directly gives the container its size before this call returns, so a loop of
        // resizes makes a real burst instead of one merged pass. Fractions are cut off by the
        // casts.
        container_.size_allocate(Gtk::Allocation(0, 0, static_cast<int>(w), static_cast<int>(h)), -1);
        queue_allocate();
    }
    double width = 860;
    double height = 520;

private:
    PaneContainer& container_;
};

// Each test gets its own window, host, container and view. The view starts no program and is in no
// pane until a test calls run and install, so a test can also look at the empty container.
class PaneContainerWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    void SetUp() override {
        window_ = std::make_unique<Gtk::Window>();
        window_->set_default_size(900, 560);
        container_ = std::make_unique<PaneContainer>(Keymap::standard(), false);
        host_ = std::make_unique<Host>(*container_);
        WindowBackdrop::install(*window_, *host_);
        view_ = std::make_unique<TerminalView>();
        window_->present();
        // Mapping and a first allocation come from the main loop, not from present, so the tests'
        // frame checks have to wait for both.
        ASSERT_TRUE(spinUntil([&] { return container_->get_mapped() && container_->get_width() > 0; }));
    }

    void TearDown() override {
        // The order matters. The container lets go of its contents before the view is destroyed,
        // the window goes before the widgets it shows, and the host goes before the container it
        // holds a reference to.
        container_->empty();
        view_.reset();
        window_->destroy();
        window_.reset();
        host_.reset();
        container_.reset();
    }

    void run(const std::string& script) {
        // The program gets just these three variables, not the test runner's environment, so a
        // developer's own shell settings don't reach it. HOME is the temporary folder.
        const auto refused = view_->start({"/bin/sh", {"-c", script}, {"PATH=/usr/bin:/bin", "TERM=xterm-256color",
                                                                        "HOME=" + folder_.string()},
                                           folder_.string()});
        // start hands back a reason when it refuses and nothing when it succeeds. The assertion
        // ends this helper alone, so a caller carries on after a failure.
        ASSERT_FALSE(refused) << *refused;
    }

    // A shell in the single pane, laid out.
    void showShell() {
        run("exec /bin/sh");
        container_->install(*view_);
        // The view has no width until a layout pass has placed it; the short spin after that lets
        // the shell and the remaining passes catch up before a test begins to count or measure.
        ASSERT_TRUE(spinUntil([&] { return view_->get_width() > 0; }));
        spinFor(50ms);
    }

    // The terminal's size as its program sees it: rows and columns.
    std::string sttySize() {
        const auto out = folder_.path() / "size";
        // A second call in the same test would otherwise read the first call's answer at once,
        // before the shell had run the new command.
        std::filesystem::remove(out);
        view_->send("stty size > " + out.string() + "\n");
        std::string text;
        // The file exists, empty, as soon as the shell opens it, so the text counts as complete
        // only once it ends in a newline. If that never comes, whatever was last read is returned
        // and the caller's comparison fails with it.
        spinUntil([&] {
            text = testing::contents(out);
            return !text.empty() && text.back() == '\n';
        });
        return text;
    }

    Rect frameInCard(const Gtk::Widget& widget) { return ManualLayout::frameOf(widget); }

    lumvane::testing::TemporaryFolder folder_;
    std::unique_ptr<Gtk::Window> window_;
    std::unique_ptr<PaneContainer> container_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<TerminalView> view_;
};

// Rows come first and the newline is kept, because that is how stty prints its answer: 24 rows of
// 80 columns read "24 80\n".
std::string sizeText(const TerminalView& view) {
    return std::to_string(view.rows()) + " " + std::to_string(view.columns()) + "\n";
}

TEST_F(PaneContainerWindowTests, TheCardItsToggleAndTheTerminalStandWhereTheLayoutPutsThem) {
    showShell();

    // The host's 860 by 520 less 8 on each side leaves 844 by 504.
    EXPECT_EQ(ManualLayout::frameOf(container_->card()), (Rect{8, 8, 844, 504}));
    EXPECT_EQ(frameInCard(container_->toggle()), (Rect{8, 4, 28, 28}));
    // The first size is the terminal's at once: the whole area below the strip.
    EXPECT_EQ(frameInCard(*view_), (Rect{8, 50, 828, 446}));
    EXPECT_EQ(sttySize(), sizeText(*view_));
}

TEST_F(PaneContainerWindowTests, ABurstOfSizesReachesTheTerminalOnceAfterQuiet) {
    showShell();
    int grids = 0;
    // Counts how often the grid changes, which tells one late resize from twenty small ones;
    // comparing just the final frame could not.
    view_->onSizeChanged = [&](int, int) { ++grids; };
    const Rect before = frameInCard(*view_);

    // The last step leaves the host at 660 by 420. No main loop runs between the steps, so all of
    // them fall inside one quiet period.
    for (int step = 1; step <= 20; ++step)
        host_->resize(860 - 10 * step, 520 - 5 * step);
    // Held: the terminal keeps its size, hanging from the area's top-left.
    EXPECT_EQ(frameInCard(*view_), before);
    spinFor(40ms);
    EXPECT_EQ(grids, 0);
    EXPECT_EQ(frameInCard(*view_), before);

    ASSERT_TRUE(spinUntil([&] { return grids > 0; }, 2s));
    // The wait above ends at the first change. Spinning on gives a second, unwanted one time to
    // show up before the count is checked.
    spinFor(200ms);
    EXPECT_EQ(grids, 1);
    // The host's margins and then the card's come off the last size: 660 - 16 - 16 = 628 wide and
    // 420 - 16 - 58 = 346 high. None of the sizes in between is applied.
    EXPECT_EQ(frameInCard(*view_), (Rect{8, 50, 660 - 16 - 16, 420 - 16 - 58}));
    EXPECT_EQ(sttySize(), sizeText(*view_));
}

TEST_F(PaneContainerWindowTests, TheRoomIsReportedOnlyAfterQuietEvenTheFirst) {
    std::vector<Size> rooms;
    int firsts = 0;
    container_->onFirstRoomSettled = [&] { ++firsts; };
    // Both callbacks are set before the loop is run again, and the exact list checked below shows
    // that the first room was reported once, not repeated for every pass.
    container_->setOnJoinedSettled([&](Size room) { rooms.push_back(room); });
    ASSERT_TRUE(spinUntil([&] { return !rooms.empty(); }, 2s));
    EXPECT_EQ(rooms, (std::vector<Size>{{844, 504}}));

    // Ends at a width of 840, so the card is 824 wide. The 50 ms that follow are still within the
    // quiet, which is why the list must not have grown yet.
    for (int step = 1; step <= 20; ++step)
        host_->resize(860 - step, 520);
    spinFor(50ms);
    EXPECT_EQ(rooms.size(), 1u);
    ASSERT_TRUE(spinUntil([&] { return rooms.size() == 2; }, 2s));
    EXPECT_EQ(rooms.back(), (Size{824, 504}));
    EXPECT_EQ(firsts, 1);

    // Installed later, the callback hears the applied room at once.
    std::vector<Size> late;
    container_->setOnJoinedSettled([&](Size room) { late.push_back(room); });
    // There is no spin before this check, so the call has to come from inside setOnJoinedSettled
    // itself.
    EXPECT_EQ(late, (std::vector<Size>{{824, 504}}));
}

// The first room settles in the frame after the one that drew it, not after the quiet a resize
// waits for: the restored sessions' programs start as soon as the size they are shown at is on
// screen.
TEST_F(PaneContainerWindowTests, TheFirstRoomSettlesAtTheFrameAfterItWasDrawn) {
    // The fixture's window is already on screen by now, too late to watch its first frame. A
    // second window lets the callbacks be in place before present.
    Gtk::Window window;
    window.set_default_size(700, 400);
    PaneContainer container(Keymap::standard(), false);
    Host host(container);
    WindowBackdrop::install(window, host);
    std::optional<gint64> drawn, settled;
    std::optional<Size> room;
    container.onFirstRoomSettled = [&] { settled = container.get_frame_clock()->get_frame_counter(); };
    container.setOnJoinedSettled([&](Size size) { room = size; });
    sigc::connection painting;
    // A widget has a frame clock only once it is realized, so the paint handler can't be connected
    // any earlier.
    container.signal_realize().connect([&] {
        painting = container.get_frame_clock()->signal_paint().connect([&] {
            // Only the first paint with a width counts. Later frames must not move the number, or
            // the comparison with the settling frame would mean nothing.
            if (!drawn && container.get_width() > 0)
                drawn = container.get_frame_clock()->get_frame_counter();
        });
    });
    window.present();
    ASSERT_TRUE(spinUntil([&] { return settled.has_value(); }, 2s));
    ASSERT_TRUE(drawn);
    // The counter goes up by one per frame: drawn in frame 5, the room must settle in frame 6,
    // neither in the same frame nor after a timed wait.
    EXPECT_EQ(*settled, *drawn + 1);
    EXPECT_EQ(room, (Size{844, 504})) << "the host's size, inset by 8";
    // The handler refers to locals of this test, so it is disconnected before they and the window
    // go.
    painting.disconnect();
    container.empty();
    window.destroy();
}

TEST_F(PaneContainerWindowTests, TheRoomPreviewClipsTheTerminalAndResizesNothing) {
    showShell();
    int grids = 0;
    view_->onSizeChanged = [&](int, int) { ++grids; };
    std::vector<Size> rooms;
    container_->setOnJoinedSettled([&](Size room) { rooms.push_back(room); });
    // A room that has already settled is reported while the callback is being installed, so the
    // list may not start empty. The preview is measured against this count instead of zero.
    const auto roomsBefore = rooms.size();

    container_->beginRoomPreview();
    host_->resize(700, 520);
    spinFor(300ms);
    EXPECT_EQ(grids, 0);
    EXPECT_EQ(rooms.size(), roomsBefore);
    // The host is now 700 wide and the card 684, yet the terminal keeps its 828; just the clip
    // narrows, to 684 - 16 = 668.
    EXPECT_EQ(frameInCard(*view_).width, 828);
    ASSERT_TRUE(container_->card().clipOf(*view_));
    const Rect clip = *container_->card().clipOf(*view_);
    EXPECT_EQ(clip.width, 684 - 16);
    // The terminal's foot stands on the hint.
    EXPECT_DOUBLE_EQ(frameInCard(*view_).maxY(), clip.maxY());
    EXPECT_TRUE(container_->roomHint().get_visible());

    container_->endRoomPreview();
    // The clip goes at once, while the new grid still comes later, as a single change from 828 to
    // 668.
    EXPECT_FALSE(container_->card().clipOf(*view_));
    ASSERT_TRUE(spinUntil([&] { return grids == 1; }, 1s));
    EXPECT_EQ(frameInCard(*view_).width, 684 - 16);
}

// A drop, through the drop target's own signal.
bool drop(PaneContainer& container, const GValue* value) {
    gboolean taken = FALSE;
    // Emitting the signal runs the container's handler without a real drag. The handler's answer
    // comes back through the last argument: true if the drop was taken.
    g_signal_emit_by_name(container.dropTarget()->gobj(), "drop", value, 100.0, 100.0, &taken);
    return taken;
}

GValue fileDrop(const std::vector<std::filesystem::path>& paths) {
    GSList* files = nullptr;
    // Prepending reverses a list, so the paths are walked from the back to end up in their given
    // order.
    for (auto it = paths.rbegin(); it != paths.rend(); ++it)
        files = g_slist_prepend(files, g_file_new_for_path(it->c_str()));
    GValue value = G_VALUE_INIT;
    g_value_init(&value, GDK_TYPE_FILE_LIST);
    // The value takes over the new file list, while the plain list and its file references still
    // belong to this function and are released below. The caller must unset the returned value.
    g_value_take_boxed(&value, gdk_file_list_new_from_list(files));
    g_slist_free_full(files, g_object_unref);
    return value;
}

GValue textDrop(const char* text) {
    GValue value = G_VALUE_INIT;
    g_value_init(&value, G_TYPE_STRING);
    // The string is copied into the value, so the caller's text need not outlive it, but the value
    // has to be unset.
    g_value_set_string(&value, text);
    return value;
}

TEST_F(PaneContainerWindowTests, DroppedFilesAndTextReachTheProgramBracketedWhenItAsks) {
    const auto dir = folder_.path();
    std::ofstream(dir / "a.txt") << "a";
    std::ofstream(dir / "My File") << "b";
    std::ofstream(dir / "It's") << "c";
    const auto typed = dir / "typed";
    // The first sequence turns on bracketed paste. Raw mode without echo then lets cat write the
    // pasted bytes to the file unchanged, with no line editing in between.
    run("printf '\\033[?2004h'; stty raw -echo; exec cat > " + typed.string());
    container_->install(*view_);
    container_->onPaste = [&](const std::string& text) {
        const auto bytes = PasteBytes::bytes(text, view_->bracketedPaste());
        view_->send(std::string(bytes.begin(), bytes.end()));
    };
    ASSERT_TRUE(spinUntil([&] { return view_->bracketedPaste(); }));
    // The mode is switched on before stty has run, so seeing it is not enough; this leaves time
    // for stty and cat to take over the terminal.
    spinFor(100ms);

    GValue files = fileDrop({dir / "a.txt", dir / "My File"});
    EXPECT_TRUE(drop(*container_, &files));
    g_value_unset(&files);
    GValue quoted = fileDrop({dir / "It's"});
    EXPECT_TRUE(drop(*container_, &quoted));
    g_value_unset(&quoted);
    GValue text = textDrop("echo it's");
    EXPECT_TRUE(drop(*container_, &text));
    g_value_unset(&text);

    // Every drop has its own pair of brackets. Paths are followed by a space and quoted only where
    // needed, with the apostrophe in It's written as '\''. Dropped text goes in exactly as it is,
    // apostrophe included.
    const std::string expected = "\x1b[200~" + dir.string() + "/a.txt '" + dir.string() + "/My File' \x1b[201~" +
                                 "\x1b[200~'" + dir.string() + "/It'\\''s' \x1b[201~" +
                                 "\x1b[200~echo it's\x1b[201~";
    EXPECT_TRUE(spinUntil([&] { return testing::contents(typed) == expected; }, 3s)) << testing::contents(typed);
}

TEST_F(PaneContainerWindowTests, StoppedAndEmptyPanesRefuseDrops) {
    run("exec /bin/sh");
    // One value serves all four drops, since emitting the signal doesn't use it up; it is unset
    // once, at the end.
    GValue text = textDrop("ls");
    EXPECT_FALSE(drop(*container_, &text)); // empty

    container_->install(*view_);
    container_->stopped(StoppedPane(SessionKind::terminal, false, Keymap::standard(), KeyLabels::ansi()));
    EXPECT_FALSE(drop(*container_, &text));
    EXPECT_FALSE(view_->get_visible());
    // With the terminal hidden the container itself has to be able to hold the keyboard focus. It
    // gives that up again when the pane runs.
    EXPECT_TRUE(container_->get_focusable());
    ASSERT_NE(container_->stoppedWords(), nullptr);

    container_->stopped(std::nullopt);
    EXPECT_TRUE(view_->get_visible());
    EXPECT_FALSE(container_->get_focusable());
    std::string pasted;
    container_->onPaste = [&](const std::string& got) { pasted = got; };
    EXPECT_TRUE(drop(*container_, &text));
    EXPECT_EQ(pasted, "ls");

    container_->empty();
    EXPECT_FALSE(drop(*container_, &text));
    EXPECT_TRUE(container_->emptyWords()->get_visible());
    g_value_unset(&text);
}

TEST_F(PaneContainerWindowTests, TheSameStoppedReadingDoesNotRebuildItsWords) {
    container_->install(*view_);
    const StoppedPane reading(SessionKind::terminal, false, Keymap::standard(), KeyLabels::ansi());
    container_->stopped(reading);
    const Gtk::Widget* words = container_->stoppedWords();
    container_->stopped(reading);
    // The old pointer is compared, not followed, so this holds even if the words had been
    // replaced. Equal pointers mean the widget was kept.
    EXPECT_EQ(container_->stoppedWords(), words);
}

// The heading of a words view: its first label.
std::string headingOf(const Gtk::Widget* words) {
    // Looks at direct children alone, in order, and gives an empty string if none is a label.
    for (const Gtk::Widget* child = words->get_first_child(); child != nullptr; child = child->get_next_sibling())
        if (const auto* label = dynamic_cast<const Gtk::Label*>(child))
            return label->get_text();
    return {};
}

TEST_F(PaneContainerWindowTests, TheAwayWordsAreRebuiltOnlyForAnotherCount) {
    run("exec /bin/sh");
    container_->install(*view_);
    container_->away(true, 2);
    ASSERT_NE(container_->awayWords(), nullptr);
    EXPECT_EQ(headingOf(container_->awayWords()), "Sessions in their own window");
    EXPECT_EQ(container_->pane(), nullptr);
    // Going away takes the view out of the container without destroying it; the fixture still owns
    // it.
    EXPECT_FALSE(view_->get_parent());
    const Gtk::Widget* two = container_->awayWords();
    container_->away(true, 2);
    EXPECT_EQ(container_->awayWords(), two);
    container_->away(true, 1);
    EXPECT_EQ(headingOf(container_->awayWords()), "Session in its own window");

    // Blank: nothing on the card.
    container_->away(false, 1);
    // The words stay built but hidden, and the empty pane's words must not appear in their place.
    EXPECT_FALSE(container_->awayWords()->get_visible());
    EXPECT_FALSE(container_->emptyWords()->get_visible());
}

// The notice goes away when its window turns inactive, so this runs alone.
using PaneContainerFocusWindowTests = PaneContainerWindowTests;

TEST_F(PaneContainerFocusWindowTests, TheNoticeStandsAtTheCardsTopRightUntilTheSelectionMoves) {
    Session session(Uuid::random(), SessionKind::claude, "/tmp", std::string("build"));
    container_->acknowledge(SessionIDCopy(session, "Lumvane"));
    auto& notice = container_->acknowledgement();
    ASSERT_TRUE(spinUntil([&] { return notice.get_width() > 0; }));
    spinFor(50ms);
    const Rect frame = ManualLayout::frameOf(notice);
    // The notice keeps 12 from the card's right edge and 12 from its top, so on a card 844 wide it
    // ends at 832.
    EXPECT_EQ(frame.maxX(), container_->card().get_width() - 12);
    EXPECT_EQ(frame.y, 12);

    // Standing on the copied session again changes nothing. Another id hides the notice within the
    // call, as no loop runs before the check.
    container_->standing(SidebarSelection::session(session.id));
    EXPECT_TRUE(notice.get_visible());
    container_->standing(SidebarSelection::session(Uuid::random()));
    EXPECT_FALSE(notice.get_visible());
}

} // namespace
} // namespace lumvane
