// A session's terminal view against real programs on real pseudo-terminals, in a real window; the
// keyboard and mouse tests type and click on the display (they run alone, see CMakeLists.txt).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <gdkmm/pixbuf.h>
#include <gdkmm/texture.h>
#include <glibmm/spawn.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

#include "Lumvane/Model/TimestampedTerminalView.h"
#include "LumvaneCore/Commands/PasteBytes.h"
#include "Support/FileContents.h"
#include "Support/GtkLoop.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;

// Each test runs a shell script in a terminal view inside a window of its own and checks which
// bytes the program received, or what the view shows as selected. The script works in a temporary
// folder and leaves what it read in a file there, which the test compares with the expected bytes.
// The GTK loop has to turn for output and input to move, so the tests spin it until a condition
// holds. Scripts set their terminal modes before printing ready, so input is sent only after
// runUntilReady returns.
std::string text(const std::array<std::uint8_t, 6>& marker) { return std::string(marker.begin(), marker.end()); }

class TimestampedTerminalViewWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    void SetUp() override {
        window_ = std::make_unique<Gtk::Window>();
        window_->set_default_size(640, 400);
        view_ = TimestampedTerminalView::lumvane();
        window_->set_child(*view_);
        window_->present();
        // Presenting only asks for the window; mapping and layout follow as the loop turns. The
        // tests read the grid and cell sizes, which need a view that has been laid out.
        ASSERT_TRUE(spinUntil([&] { return view_->get_mapped() && view_->get_width() > 0; }));
    }

    void TearDown() override {
        // The window lets go of the view first, so the reset drops the fixture's reference while
        // the window still exists.
        window_->unset_child();
        view_.reset();
        window_->destroy();
        window_.reset();
    }

    void run(const std::string& script) {
        // An empty result means the program started; otherwise it holds the reason. The folder is
        // the working directory, so a script's "> pasted" lands where file("pasted") looks. A
        // failed assertion here leaves only this helper, and the test goes on.
        const auto refused = view_->start({"/bin/sh", {"-c", script},
                                           {"HOME=" + folder_.string(), "PATH=/usr/bin:/bin", "TERM=xterm-256color", "LANG=C.UTF-8"},
                                           folder_.string()});
        ASSERT_FALSE(refused) << *refused;
    }

    // Runs the script once it has said "ready" on the screen.
    void runUntilReady(const std::string& script) {
        run(script);
        // The word must not be on the screen beforehand, or the wait ends before the new script
        // has set its modes.
        ASSERT_TRUE(spinUntil([&] { return view_->screenText().find("ready") != std::string::npos; }));
    }

    std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }

    lumvane::testing::TemporaryFolder folder_;
    std::unique_ptr<Gtk::Window> window_;
    std::shared_ptr<TimestampedTerminalView> view_;
};

// The clipboard is the display's: the paste test runs alone (with the focus tests), so no other
// test's copy replaces what it put there.
class TimestampedTerminalViewFocusWindowTests : public TimestampedTerminalViewWindowTests {};

TEST_F(TimestampedTerminalViewFocusWindowTests, APasteFollowsTheProgramsBracketedMode) {
    // A one-pixel image fills the clipboard with something that has no text, for the case whose
    // string is empty.
    const auto image = Gdk::Texture::create_for_pixbuf(Gdk::Pixbuf::create(Gdk::Colorspace::RGB, false, 8, 1, 1));
    struct Case {
        std::string clipboard; // none for an image
        bool bracketed;
        std::string expected;
    };
    // In bracketed mode the escape byte is dropped: the 8 bytes of the first case become 7, and
    // with two markers of six bytes the program gets 19. Plain mode passes all 8 unchanged. An
    // image in bracketed mode still sends the two markers, 12 bytes.
    const Case cases[] = {
        {"one\x1btwo\n", true, text(PasteBytes::start) + "onetwo\n" + text(PasteBytes::end)},
        {"one\x1btwo\n", false, "one\x1btwo\n"},
        {"", true, text(PasteBytes::start) + text(PasteBytes::end)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.clipboard) + (c.bracketed ? " bracketed" : " plain"));
        if (c.clipboard.empty())
            view_->get_clipboard()->set_texture(image);
        else
            view_->get_clipboard()->set_text(c.clipboard);
        std::filesystem::remove(file("pasted"));
        // The literal is in two parts because c is a hexadecimal digit and would otherwise be read
        // as part of the escape.
        view_->feed("\x1b" "c"); // the modes and the screen of the program before go
        // The previous case's "ready" has to be gone, or runUntilReady would match it and the
        // paste would come too early.
        ASSERT_TRUE(spinUntil([&] { return view_->screenText().find("ready") == std::string::npos; }));
        // Raw mode hands over each byte unaltered and without waiting for a line end. head exits
        // after exactly the expected number of bytes, so the program's end tells that the paste
        // has arrived; a shorter paste makes the wait below fail.
        runUntilReady(std::string("stty raw -echo; ") + (c.bracketed ? "printf '\\033[?2004h'; " : "") +
                      "printf ready; head -c " + std::to_string(c.expected.size()) + " > pasted");
        ASSERT_EQ(view_->bracketedPaste(), c.bracketed);
        view_->paste();
        EXPECT_TRUE(spinUntil([&] { return !view_->isRunning(); }));
        EXPECT_EQ(contents(file("pasted")), c.expected);
    }
}

TEST_F(TimestampedTerminalViewWindowTests, AFontChangeReachesTheProgramsGrid) {
    // The size goes to a second file that is then renamed, so the test never reads a half-written
    // one.
    run("while :; do stty size > size.tmp && mv size.tmp size; sleep 0.05; done");
    const auto programSeesTheGrid = [&] {
        // stty prints the rows before the columns, as in "24 80".
        return contents(file("size")) == std::to_string(view_->rows()) + " " + std::to_string(view_->columns()) + "\n";
    };
    ASSERT_TRUE(spinUntil(programSeesTheGrid));
    const auto before = std::pair(view_->columns(), view_->rows());
    const int width = view_->get_width();
    view_->setFont(TerminalTextSize(24), std::nullopt);
    EXPECT_EQ(view_->fontPoints(), 24);
    EXPECT_EQ(view_->fontFamily(), "Monospace");
    // Larger cells in the same space leave fewer columns and rows. The program has to learn of it
    // as well, and the view's width must stay as it was.
    ASSERT_TRUE(spinUntil([&] { return view_->columns() < before.first && view_->rows() < before.second; }));
    EXPECT_TRUE(spinUntil(programSeesTheGrid)) << "the program sees " << contents(file("size"));
    EXPECT_EQ(view_->get_width(), width);

    // A family that is not installed draws with the system's monospaced font; the same font again
    // changes nothing.
    view_->setFont(TerminalTextSize(24), std::string("No Such Family Anywhere"));
    EXPECT_EQ(view_->fontFamily(), "Monospace");
    view_->setFont(TerminalTextSize(12), std::string("DejaVu Sans Mono"));
    EXPECT_EQ(view_->fontFamily(), "DejaVu Sans Mono");
    EXPECT_EQ(view_->fontPoints(), 12);
    // The script loops forever, so it has to be ended here.
    view_->terminate();
}

using TimestampedTerminalKeyboardWindowTests = TimestampedTerminalViewWindowTests;

TEST_F(TimestampedTerminalKeyboardWindowTests, CommandChordsNeverReachTheProgram) {
    installTerminalKeyFilter(*window_);
    runUntilReady("stty raw -echo; printf ready; head -c 4 > keys");
    view_->focusTerminal();
    ASSERT_TRUE(spinUntil([&] { return view_->hasTerminalFocus(); }));
    // The first two chords must send nothing. The others give c, byte 3, then escape and c:
    // exactly the four bytes head waits for. A leaked chord would take one of those places and
    // show in the comparison. Raw mode keeps Ctrl+C a byte instead of an interrupt.
    Glib::spawn_command_line_async("xdotool mousemove 60 60 key --delay 40 super+c ctrl+shift+c c ctrl+c alt+c");
    ASSERT_TRUE(spinUntil([&] { return !view_->isRunning(); })) << "the program read " << contents(file("keys"));
    EXPECT_EQ(contents(file("keys")), "c\x03\x1b" "c");
}

// The program asks for every press and release to be reported; a focusing click reports nothing.
TEST_F(TimestampedTerminalKeyboardWindowTests, AFocusingClickReachesNoMouseReportingProgram) {
    // The view asks through onFocusRequest whether a click is a focusing one. The callback holds
    // this variable by reference, so changing it later changes the answer.
    bool selecting = true;
    view_->onFocusRequest = [&] { return selecting; };
    runUntilReady("stty raw -echo; printf '\\033[?1000;1006hready'; head -c 4 > mouse");
    ASSERT_TRUE(view_->mouseReporting());
    Glib::spawn_command_line_sync("xdotool mousemove 100 100 click 3");
    // Nothing is expected to happen, so there is no condition to wait for, only a fixed time in
    // which a report would show up.
    spinFor(300ms);
    EXPECT_EQ(contents(file("mouse")), "");
    selecting = false;
    Glib::spawn_command_line_sync("xdotool mousemove 100 100 click 3");
    EXPECT_TRUE(spinUntil([&] { return !view_->isRunning(); })) << "the program read " << contents(file("mouse"));
    // A full report goes on with the column, the row and a final letter; head stops after four
    // bytes, so the click's position does not matter.
    EXPECT_EQ(contents(file("mouse")), "\x1b[<2"); // the right button's press
}

// A click that the emulator sees ends its selection; a focusing click leaves it.
TEST_F(TimestampedTerminalKeyboardWindowTests, AFocusingClickNeverReachesTheEmulator) {
    bool selecting = false;
    int asked = 0;
    view_->onFocusRequest = [&] {
        ++asked;
        return selecting;
    };
    runUntilReady("printf 'ready words to select\\n'; sleep 30");
    const auto cell = view_->cellSize();
    // Gives the middle of a cell in the top row: with cells 10 wide and 20 high, column 6 becomes
    // 65 and 10. xdotool takes these as screen coordinates.
    const auto at = [&](int column) {
        return std::to_string(column * cell.width + cell.width / 2) + " " + std::to_string(cell.height / 2);
    };
    Glib::spawn_command_line_sync("xdotool mousemove " + at(6) + " mousedown 1 mousemove " + at(10) +
                                  " sleep 0.1 mousemove " + at(14) + " mouseup 1");
    ASSERT_TRUE(spinUntil([&] { return !view_->selectionText().empty(); }));
    const auto selected = view_->selectionText();
    selecting = true;
    for (const char* button : {"1", "3", "1"})
        Glib::spawn_command_line_sync("xdotool mousemove " + at(2) + " click " + button);
    // One question came from the press that began the drag and three from the clicks, so moves and
    // releases ask nothing.
    ASSERT_TRUE(spinUntil([&] { return asked == 4; }));
    spinFor(200ms);
    EXPECT_EQ(view_->selectionText(), selected);
    selecting = false;
    // The same click with the other answer does clear the selection, which shows that the check
    // above could have failed.
    Glib::spawn_command_line_sync("xdotool mousemove " + at(2) + " click 1");
    EXPECT_TRUE(spinUntil([&] { return view_->selectionText().empty(); }));
    view_->terminate();
}

TEST_F(TimestampedTerminalKeyboardWindowTests, ALeftDragBesideAFocusingRightPressSelects) {
    bool selecting = true;
    view_->onFocusRequest = [&] { return selecting; };
    runUntilReady("printf 'ready words to select\\n'; sleep 30");
    const auto cell = view_->cellSize();
    const auto at = [&](int column) {
        return std::to_string(column * cell.width + cell.width / 2) + " " + std::to_string(cell.height / 2);
    };
    Glib::spawn_command_line_sync("xdotool mousemove " + at(8) + " mousedown 3");
    // The command above returns without the loop having turned. The right press must be handled
    // here, while the answer is still true, before the left press gets the other one.
    spinFor(100ms);
    selecting = false;
    // The right button stays down for the whole drag and is released last.
    Glib::spawn_command_line_sync("xdotool mousedown 1 mousemove " + at(12) + " sleep 0.1 mousemove " + at(15) +
                                  " mouseup 1 mouseup 3");
    EXPECT_TRUE(spinUntil([&] { return !view_->selectionText().empty(); })) << "nothing was selected";
    // A left drag that focuses selects nothing.
    view_->clearFind(); // drops the selection
    selecting = true;
    Glib::spawn_command_line_sync("xdotool mousemove " + at(0) + " mousedown 1 mousemove " + at(10) +
                                  " sleep 0.1 mousemove " + at(14) + " mouseup 1");
    spinFor(200ms);
    EXPECT_EQ(view_->selectionText(), "");
    view_->terminate();
}

// A middle click and Shift+Insert paste the primary selection, Ctrl+Shift+Insert the clipboard.
TEST_F(TimestampedTerminalKeyboardWindowTests, TheMouseAndTheInsertKeyPasteByOurRoad) {
    view_->get_primary_clipboard()->set_text("picked\x1b");
    view_->get_clipboard()->set_text("clip");
    const std::string picked = text(PasteBytes::start) + "picked" + text(PasteBytes::end);
    // The click and Shift+Insert each bring 18 bytes, the escape having been dropped from
    // "picked", and the clipboard brings 16, so head waits for 52. Different texts show which
    // clipboard each paste came from.
    const std::string expected = picked + picked + text(PasteBytes::start) + "clip" + text(PasteBytes::end);
    installTerminalKeyFilter(*window_);
    runUntilReady("stty raw -echo; printf '\\033[?2004hready'; head -c " + std::to_string(expected.size()) + " > pasted");
    view_->focusTerminal();
    ASSERT_TRUE(spinUntil([&] { return view_->hasTerminalFocus(); }));
    Glib::spawn_command_line_sync("xdotool mousemove 100 100 click 2");
    spinFor(300ms); // the clipboard answers before the keys come
    Glib::spawn_command_line_sync("xdotool key --delay 60 shift+Insert ctrl+shift+Insert");
    EXPECT_TRUE(spinUntil([&] { return !view_->isRunning(); })) << "the program read " << contents(file("pasted"));
    EXPECT_EQ(contents(file("pasted")), expected);
}

} // namespace
} // namespace lumvane
