// The terminal view against real programs on real pseudo-terminals, in a real window (under Xvfb
// when there is no display).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <glibmm/spawn.h>
#include <gtkmm/fixed.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>
#include <vte/vte.h>

#include "Lumvane/Engine/FeedBudget.h"
#include "Lumvane/Engine/OutputTurns.h"
#include "Lumvane/Engine/TerminalView.h"
#include "Lumvane/Engine/WriteQueue.h"
#include "LumvaneCore/Panes/PaneScrollback.h"
#include "LumvaneCore/Processes/ProcessTable.h"
#include "Support/FileContents.h"
#include "Support/GtkLoop.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::contents;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// What a view's taps heard of its output: how much, its largest chunk, its last bytes, and what
// the last bytes were when the end was told.
struct OutputTally {
    std::size_t read = 0;
    std::size_t largestChunk = 0;
    std::string tail;
    std::optional<int> ended;
    std::string tailAtTheEnd;

    void listen(TerminalView& view) {
        view.onBytes = [this](std::string_view chunk) {
            read += chunk.size();
            largestChunk = std::max(largestChunk, chunk.size());
            tail.append(chunk);
            tail.erase(0, tail.size() - std::min<std::size_t>(tail.size(), 16));
        };
        view.onProcessEnded = [this](std::optional<int> code) {
            ended = code;
            tailAtTheEnd = tail;
        };
    }
};

class TerminalViewWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    void SetUp() override {
        window_ = std::make_unique<Gtk::Window>();
        window_->set_default_size(640, 400);
        view_ = std::make_unique<TerminalView>();
        window_->set_child(*view_);
        window_->present();
        ASSERT_TRUE(spinUntil([&] { return view_->get_mapped() && view_->get_width() > 0; }));
    }

    void TearDown() override {
        view_.reset();
        window_->destroy();
        window_.reset();
    }

    // A fresh home and XDG folders for every program a test starts.
    std::vector<std::string> environment() const {
        const auto home = folder_.string();
        return {"HOME=" + home,
                "XDG_CONFIG_HOME=" + home + "/.config",
                "XDG_DATA_HOME=" + home + "/.local/share",
                "XDG_CACHE_HOME=" + home + "/.cache",
                "XDG_STATE_HOME=" + home + "/.local/state",
                "PATH=/usr/local/bin:/usr/bin:/bin",
                "TERM=xterm-256color",
                "LANG=C.UTF-8"};
    }

    void run(const std::string& script) {
        const auto refused = view_->start({"/bin/sh", {"-c", script}, environment(), folder_.string()});
        ASSERT_FALSE(refused) << *refused;
    }

    std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }

    lumvane::testing::TemporaryFolder folder_;
    std::unique_ptr<Gtk::Window> window_;
    std::unique_ptr<TerminalView> view_;
};

TEST_F(TerminalViewWindowTests, HandlersHearPrintedSequencesInOrderWhileTheirChunkIsFed) {
    std::vector<std::string> events;
    bool inChunk = false;
    bool outsideChunk = false;
    const auto note = [&](std::string event) {
        outsideChunk = outsideChunk || !inChunk;
        events.push_back(std::move(event));
    };
    view_->onBytes = [&](std::string_view) { inChunk = true; };
    view_->onFed = [&] { inChunk = false; };
    view_->onTitle = [&](const std::string& title) { note("title:" + title); };
    view_->onCurrentFolder = [&](const std::string& folder) { note("folder:" + folder); };
    view_->onReset = [&] { note("reset"); };
    view_->onPromptMark = [&](char mark) { note(std::string("mark:") + mark); };
    for (int code : {9, 777, 1337, 7501})
        view_->addOscHandler(code, [&, code](std::string_view payload, const EscapeExtractor::Reply&) {
            note(std::to_string(code) + ":" + std::string(payload));
        });
    std::optional<int> ended;
    view_->onProcessEnded = [&](std::optional<int> code) { ended = code; };

    // The pauses cut the output in the middle of sequences. Another computer's folder is no folder
    // here, and a title that is not UTF-8 is the empty title.
    run(R"(printf '\033]0;one\007\033]2;tw'; sleep 0.1; printf 'o\007\033]133'; sleep 0.1;)"
        R"( printf ';A\007\033]7;file:///tmp/a%%20b\033'; sleep 0.1; printf '\\\033]7;file://elsewhere.invalid/etc\007\033]9;4;1;50\007\033]77';)"
        R"( sleep 0.1; printf '7;notify;T\007\033[22;0t\033]2;three\007\033[23;0t\033c\033]7501;idle\033\\';)"
        R"( printf '\033]2;b\377d\007\033]1337;SetUserVar=vorel_session=YWJj\007done\n')");
    ASSERT_TRUE(spinUntil([&] { return ended.has_value(); }));
    EXPECT_EQ(*ended, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"title:one", "title:two", "mark:A", "folder:/tmp/a b", "9:4;1;50",
                                                "777:notify;T", "title:three", "title:two", "reset", "7501:idle",
                                                "title:", "1337:SetUserVar=vorel_session=YWJj"}));
    EXPECT_FALSE(outsideChunk);
}

TEST_F(TerminalViewWindowTests, AnswersTheStatusQueryThroughTheResponsePath) {
    const std::string reply = "\x1b]7501;?\x1b\\";
    view_->addOscHandler(7501, [&](std::string_view payload, const EscapeExtractor::Reply& respond) {
        if (payload == "?")
            respond(reply);
    });
    std::optional<int> ended;
    view_->onProcessEnded = [&](std::optional<int> code) { ended = code; };
    run(R"(stty raw -echo; printf '\033]7501;?\033\\'; head -c 10 > answer)");
    ASSERT_TRUE(spinUntil([&] { return ended.has_value(); }));
    EXPECT_EQ(contents(file("answer")), reply);
}

// Thousands of questions in one go: every answer reaches the program, in the order asked, and what
// is typed once they are heard follows the last of them.
TEST_F(TerminalViewWindowTests, AnswersToManyQueriesArriveWholeAndInOrderBeforeLaterTyping) {
    int asked = 0;
    view_->addOscHandler(7501, [&](std::string_view, const EscapeExtractor::Reply& respond) {
        respond(std::to_string(++asked) + ",");
    });
    bool typed = false;
    view_->onFed = [&] {
        if (asked == 3000 && !typed) {
            typed = true;
            view_->send("typed");
        }
    };
    std::string expectedTotal;
    for (int i = 1; i <= 3000; ++i)
        expectedTotal += std::to_string(i) + ",";
    expectedTotal += "typed";
    std::optional<int> ended;
    view_->onProcessEnded = [&](std::optional<int> code) { ended = code; };
    std::ofstream(file("queries")) << [] {
        std::string queries;
        for (int i = 0; i < 3000; ++i)
            queries += "\x1b]7501;?\x1b\\";
        return queries;
    }();
    run("stty raw -echo; cat queries; head -c " + std::to_string(expectedTotal.size()) + " > answer");
    ASSERT_TRUE(spinUntil([&] { return ended.has_value(); }, 30s))
        << "the program read " << contents(file("answer")).size() << " of " << expectedTotal.size() << " bytes";
    EXPECT_TRUE(typed);
    EXPECT_EQ(contents(file("answer")), expectedTotal);
}

TEST_F(TerminalViewWindowTests, SentAndCommittedBytesReachTheProgramInOrder) {
    std::string big;
    for (int i = 0; big.size() < (1 << 20); ++i)
        big += std::to_string(i) + ",";
    const std::string expected = "typed " + big + "committed";

    std::optional<int> ended;
    view_->onProcessEnded = [&](std::optional<int> code) { ended = code; };
    run("stty raw -echo; printf '\\033[?2004h'; head -c " + std::to_string(expected.size()) + " > input");
    ASSERT_TRUE(spinUntil([&] { return view_->bracketedPaste(); }));

    view_->send("typed ");
    view_->send(big); // far more than the terminal takes at once
    GtkWidget* vte = gtk_widget_get_first_child(GTK_WIDGET(view_->gobj()));
    vte_terminal_feed_child(VTE_TERMINAL(vte), "committed", -1);
    ASSERT_TRUE(spinUntil([&] { return ended.has_value(); }, 30s))
        << "the program read " << contents(file("input")).size() << " of " << expected.size() << " bytes";
    EXPECT_EQ(contents(file("input")), expected);
}

// Input the program never read waits for a terminal no one holds any more: it is given up, and the
// main loop is left idle rather than woken again and again to write it.
TEST_F(TerminalViewWindowTests, InputLeftUnreadIsGivenUpWhenTheProgramsTerminalCloses) {
    std::optional<int> ended;
    view_->onProcessEnded = [&](std::optional<int> code) { ended = code; };
    run("stty raw -echo; printf ready; sleep 0.5");
    ASSERT_TRUE(spinUntil([&] { return view_->screenText().find("ready") != std::string::npos; }));
    view_->send(std::string(std::size_t{1} << 20, 'x')); // far more than the terminal takes unread
    ASSERT_TRUE(spinUntil([&] { return ended.has_value(); }));
    spinUntil([] { return false; }, 300ms); // the window settles
    int wakeups = 0;
    const auto end = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < end) {
        if (g_main_context_iteration(nullptr, FALSE))
            ++wakeups;
        else
            std::this_thread::sleep_for(1ms);
    }
    // Given up, the input wakes nothing; kept, it woke the loop tens of thousands of times in this
    // span. Frames and the other windows of a busy test run account for the few that remain.
    EXPECT_LT(wakeups, 200);
}

TEST_F(TerminalViewWindowTests, BracketedPasteAndTheAlternateScreenFollowTheStream) {
    // The program takes each step only once the test has seen the one before, so no state can be
    // passed over between two looks, however slowly the test runs.
    run(R"(stty raw -echo; step() { printf "$1"; head -c 1 > /dev/null; };)"
        R"( step '\033[?2004h'; step '\033[?1049h'; step '\033[?2004l'; step '\033[?2004h\033c'; sleep 5)");
    for (const auto& [paste, alternate] : {std::pair{true, false}, std::pair{true, true}, std::pair{false, true},
                                           std::pair{false, false}}) {
        SCOPED_TRACE(::testing::Message() << "paste " << paste << ", alternate screen " << alternate);
        ASSERT_TRUE(spinUntil([&] { return view_->bracketedPaste() == paste && view_->alternateScreen() == alternate; }));
        view_->send("x");
    }
    view_->terminate();
}

TEST_F(TerminalViewWindowTests, TheProgramSeesTheGridAfterAResize) {
    std::vector<std::pair<int, int>> sizes;
    view_->onSizeChanged = [&](int columns, int rows) { sizes.emplace_back(columns, rows); };
    run("while :; do stty size > size.tmp && mv size.tmp size; sleep 0.05; done");
    const auto programSeesTheGrid = [&] {
        const std::string grid = std::to_string(view_->rows()) + " " + std::to_string(view_->columns());
        return trimmed(contents(file("size"))) == grid;
    };
    const auto expectTheProgramSeesTheGrid = [&] {
        EXPECT_TRUE(spinUntil(programSeesTheGrid))
            << "the program sees " << contents(file("size")) << ", the view has " << view_->rows() << " "
            << view_->columns();
    };
    expectTheProgramSeesTheGrid();
    // The grid follows the view's allocation: a bigger window gives a bigger grid.
    for (const auto& [width, height] : {std::pair{1000, 600}, std::pair{1200, 760}}) {
        SCOPED_TRACE(::testing::Message() << width << "x" << height);
        const auto before = std::pair(view_->columns(), view_->rows());
        window_->set_default_size(width, height);
        ASSERT_TRUE(spinUntil([&] { return view_->columns() > before.first && view_->rows() > before.second; }));
        expectTheProgramSeesTheGrid();
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(sizes.back(), std::pair(view_->columns(), view_->rows()));
    }
    view_->terminate();
}

// While its window changes size the terminal takes no output, until the new grid reaches it (the
// panes hold a new size for a quiet moment first) or, when no new grid comes of it, a little later.
TEST_F(TerminalViewWindowTests, AWindowBeingResizedTakesNoOutputUntilTheGridFollows) {
    Gtk::Fixed fixed;
    window_->unset_child();
    fixed.put(*view_, 0, 0);
    view_->set_size_request(400, 240); // the view keeps its size whatever the window's
    window_->set_child(fixed);
    ASSERT_TRUE(spinUntil([&] { return view_->get_mapped() && view_->get_width() == 400; }));
    std::size_t read = 0;
    view_->onBytes = [&](std::string_view chunk) { read += chunk.size(); };
    run("yes 'output that never stops'");
    ASSERT_TRUE(spinUntil([&] { return read > 0; }));
    for (const bool gridFollows : {true, false}) {
        SCOPED_TRACE(gridFollows ? "the grid follows" : "no new grid");
        const int width = window_->get_width() + 60;
        const auto grid = std::pair(view_->columns(), view_->rows());
        window_->set_default_size(width, window_->get_height() + 40);
        ASSERT_TRUE(spinUntil([&] { return window_->get_width() == width; }));
        const std::size_t held = read;
        spinFor(60ms);
        EXPECT_EQ(read, held);
        if (gridFollows) {
            view_->set_size_request(view_->get_width() + 80, view_->get_height() + 40);
            // Well before the reading would start again by itself.
            EXPECT_TRUE(spinUntil([&] { return read > held; }, 200ms));
            EXPECT_NE(std::pair(view_->columns(), view_->rows()), grid);
        } else {
            EXPECT_TRUE(spinUntil([&] { return read > held; }));
            EXPECT_EQ(std::pair(view_->columns(), view_->rows()), grid);
        }
    }
    view_->terminate();
    window_->unset_child();
}

// The optimal size is the frame that holds the present grid exactly, whatever font the grid was
// laid out in: one point less in either direction loses a column and a row.
TEST_F(TerminalViewWindowTests, TheOptimalSizeHoldsThePresentGridExactly) {
    Gtk::Fixed fixed; // gives the view exactly the size it asks for
    window_->unset_child();
    fixed.put(*view_, 0, 0);
    window_->set_child(fixed);
    const auto frame = [&](int width, int height) {
        view_->set_size_request(width, height);
        return spinUntil([&] { return view_->get_width() == width && view_->get_height() == height; });
    };
    for (const double points : {10.0, 15.0}) {
        SCOPED_TRACE(::testing::Message() << points << " points");
        view_->setFont(std::nullopt, points);
        ASSERT_TRUE(frame(500, 300));
        const auto grid = std::pair(view_->columns(), view_->rows());
        const auto optimal = view_->optimalSize();
        ASSERT_TRUE(frame(optimal.width, optimal.height));
        EXPECT_EQ(std::pair(view_->columns(), view_->rows()), grid);
        ASSERT_TRUE(frame(optimal.width - 1, optimal.height - 1));
        EXPECT_EQ(std::pair(view_->columns(), view_->rows()), std::pair(grid.first - 1, grid.second - 1));
    }
    fixed.remove(*view_);
}

TEST_F(TerminalViewWindowTests, ReportsTheExitStatusAndTerminatesOnRequest) {
    struct Case {
        std::string script;
        int code;
    };
    for (const auto& c : {Case{"exit 3", 3}, Case{"kill -TERM $$", 128 + SIGTERM}, Case{"printf 'last words'", 0}}) {
        SCOPED_TRACE(c.script);
        std::optional<int> ended;
        view_->onProcessEnded = [&](std::optional<int> code) { ended = code; };
        run(c.script);
        ASSERT_TRUE(spinUntil([&] { return ended.has_value(); }));
        EXPECT_EQ(*ended, c.code);
        EXPECT_FALSE(view_->isRunning());
    }
    EXPECT_TRUE(spinUntil([&] { return view_->screenText().find("last words") != std::string::npos; }));

    bool ended = false;
    view_->onProcessEnded = [&](std::optional<int>) { ended = true; };
    run("trap '' TERM; sleep 100");
    const pid_t pid = view_->shellPid();
    EXPECT_TRUE(view_->isRunning());
    view_->terminate();
    EXPECT_FALSE(view_->isRunning());
    EXPECT_EQ(view_->childDescriptor(), -1);
    // Reaped by the engine's own watch: the pid is gone, not a zombie.
    EXPECT_TRUE(spinUntil([&] { return kill(pid, 0) != 0 && errno == ESRCH; }));
    spinUntil([] { return false; }, 100ms);
    EXPECT_FALSE(ended);
}

// The owner of a view may let it go when its program ends, as a window closing with its shell does.
// The end is told after the last output, both when the program's terminal hangs up with it and when
// something the program left behind still holds the terminal.
TEST_F(TerminalViewWindowTests, TheEndFollowsTheLastOutputAndMayDestroyTheView) {
    for (const std::string script : {"printf 'last words'", "(sleep 1 &); printf 'last words'"}) {
        SCOPED_TRACE(script);
        std::string output;
        bool heardLastWords = false;
        bool ended = false;
        view_->onBytes = [&](std::string_view chunk) { output += chunk; };
        view_->onProcessEnded = [&](std::optional<int>) {
            ended = true;
            heardLastWords = output.find("last words") != std::string::npos;
            view_.reset();
        };
        run(script);
        ASSERT_TRUE(spinUntil([&] { return ended; }));
        EXPECT_TRUE(heardLastWords) << "heard only: " << output;
        spinUntil([] { return false; }, 100ms); // the main loop goes on without the view
        view_ = std::make_unique<TerminalView>();
        window_->set_child(*view_);
        ASSERT_TRUE(spinUntil([&] { return view_->get_mapped() && view_->get_width() > 0; }));
    }
}

// A program's end is told at once, also when it leaves a job in its session; it is then kept a
// zombie, its pid (the session's id) held, until that session has no process left, and only then
// reaped. A job that left for a session of its own keeps nothing.
TEST_F(TerminalViewWindowTests, AnEndedProgramIsKeptUnreapedWhileItsSessionLivesOn) {
    struct Case {
        std::string job;
        bool keeps;
    };
    // The first job shrugs off the hang-up the shell's exit sends its terminal's foreground group;
    // the shell waits until the second has left.
    const Case cases[] = {{"trap '' HUP; sleep 1 &", true},
                          {"setsid sh -c 'echo > left; exec sleep 30' & while [ ! -e left ]; do :; done;", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        std::optional<int> ended;
        std::string output;
        view_->onBytes = [&](std::string_view chunk) { output += chunk; };
        view_->onProcessEnded = [&](std::optional<int> code) { ended = code; };
        run(c.job + " echo job $!; exit 3");
        const pid_t shell = view_->shellPid();
        ASSERT_TRUE(spinUntil([&] { return ended.has_value(); }));
        EXPECT_EQ(*ended, 3);
        EXPECT_FALSE(view_->isRunning());
        EXPECT_EQ(view_->isOutlived(), c.keeps);
        const auto kept = ProcessTable::identity(shell);
        EXPECT_EQ(kept && kept->isDefunct, c.keeps);
        const auto job = output.find("job ");
        ASSERT_NE(job, std::string::npos) << output;
        const pid_t jobPid = std::stoi(output.substr(job + 4));
        EXPECT_EQ(ProcessTable::session(jobPid), c.keeps ? shell : jobPid);
        if (!c.keeps)
            ::kill(jobPid, SIGKILL);
        EXPECT_TRUE(spinUntil([&] { return kill(shell, 0) != 0 && errno == ESRCH; }, 5s));
        EXPECT_FALSE(view_->isOutlived());
    }
}

TEST_F(TerminalViewWindowTests, EveryStartHasANewGeneration) {
    EXPECT_EQ(view_->shellPid(), 0);
    run("sleep 100");
    const auto first = view_->startGeneration();
    const pid_t firstPid = view_->shellPid();
    EXPECT_GT(firstPid, 0);
    run("sleep 100");
    EXPECT_NE(view_->startGeneration(), first);
    EXPECT_NE(view_->shellPid(), firstPid);
    EXPECT_TRUE(view_->isRunning());

    const auto before = view_->startGeneration();
    const auto refused = view_->start({"/nonexistent/program", {}, environment(), std::nullopt});
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("/nonexistent/program"), std::string::npos) << *refused;
    EXPECT_EQ(view_->execError(), ENOENT);
    EXPECT_EQ(view_->startGeneration(), before);
    EXPECT_EQ(view_->shellPid(), 0);
    EXPECT_FALSE(view_->isRunning());

    const auto missing = view_->start({"/bin/sh", {"-c", "true"}, environment(), file("missing").string()});
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->find("cannot enter"), std::string::npos) << *missing;
    EXPECT_EQ(view_->execError(), std::nullopt);
    run("true");
    EXPECT_EQ(view_->execError(), std::nullopt);
}

TEST_F(TerminalViewWindowTests, FindMovesForwardAndBackwardThroughTheScrollback) {
    std::optional<int> ended;
    view_->onProcessEnded = [&](std::optional<int> code) { ended = code; };
    run("i=0; while [ $i -lt 400 ]; do if [ $i = 20 ] || [ $i = 250 ]; then echo \"line $i a.c needle\"; "
        "else echo \"line $i abc\"; fi; i=$((i+1)); done");
    ASSERT_TRUE(spinUntil([&] { return ended.has_value(); }));
    ASSERT_TRUE(spinUntil([&] { return trimmed(view_->screenText()).ends_with("line 399 abc"); }));
    const auto visible = [&](long line) {
        const long first = view_->firstVisibleLine();
        return first <= line && line < first + view_->rows();
    };
    // The view may scroll to a match a frame later.
    const auto shows = [&](long line) { return spinUntil([&] { return visible(line); }, 3s); };
    ASSERT_FALSE(visible(250));
    for (const auto& [direction, line] : {std::pair{TerminalView::Direction::backward, 250},
                                          std::pair{TerminalView::Direction::backward, 20},
                                          std::pair{TerminalView::Direction::forward, 250},
                                          std::pair{TerminalView::Direction::forward, 20}}) {
        SCOPED_TRACE(::testing::Message() << "to line " << line);
        ASSERT_TRUE(view_->find("NEEDLE", direction));
        EXPECT_EQ(view_->selectionText(), "needle");
        EXPECT_TRUE(shows(line)) << "first visible line " << view_->firstVisibleLine();
    }

    // The text is literal: "a.c" is not a pattern for "abc".
    ASSERT_TRUE(view_->find("a.c", TerminalView::Direction::backward));
    EXPECT_EQ(view_->selectionText(), "a.c");
    EXPECT_FALSE(view_->find("l.ne", TerminalView::Direction::backward));
    EXPECT_FALSE(view_->find("needle", TerminalView::Direction::backward, true) &&
                 view_->find("NEEDLE", TerminalView::Direction::backward, true));
    view_->clearFind();
    EXPECT_EQ(view_->selectionText(), "");
}

// Of an output longer than the panes' scrollback the view keeps that many lines, the screen's
// among them; the lines before them are gone.
TEST_F(TerminalViewWindowTests, TheViewKeepsThePanesScrollback) {
    std::optional<int> ended;
    view_->onProcessEnded = [&](std::optional<int> code) { ended = code; };
    const std::string last = std::to_string(PaneScrollback::lines + 2000);
    run("seq 1 " + last);
    ASSERT_TRUE(spinUntil([&] { return ended.has_value(); }));
    ASSERT_TRUE(spinUntil([&] { return trimmed(view_->screenText()).ends_with(last); }));
    const auto lines = view_->bufferLines();
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->count, PaneScrollback::lines);
}

// Typing and clicking on the display reach whichever window is there, so these run alone (see
// CMakeLists.txt).
using TerminalKeyboardWindowTests = TerminalViewWindowTests;

TEST_F(TerminalKeyboardWindowTests, TypedKeysReachTheProgramButCommandChordsDoNot) {
    installTerminalKeyFilter(*window_);
    std::optional<int> ended;
    view_->onProcessEnded = [&](std::optional<int> code) { ended = code; };
    run("stty raw -echo; printf ready; head -c 3 > keys");
    ASSERT_TRUE(spinUntil([&] { return view_->screenText().find("ready") != std::string::npos; }));
    view_->focusTerminal();
    ASSERT_TRUE(spinUntil([&] { return view_->hasTerminalFocus(); }));
    // Typed on the display's keyboard, like a person: Super is the command key.
    Glib::spawn_command_line_async("xdotool mousemove 60 60 key --delay 40 super+x super+shift+v x ctrl+c shift+y");
    ASSERT_TRUE(spinUntil([&] { return ended.has_value(); })) << "the program read " << contents(file("keys"));
    EXPECT_EQ(contents(file("keys")), "x\x03Y");
}

// A program that sends 200,000 queries without reading: the replies waiting for it stop at their
// limit, the window keeps drawing, and what is typed and sent meanwhile (an arrow key's sequence
// too) arrives whole and in order once it reads again.
TEST_F(TerminalKeyboardWindowTests, RepliesWaitingForAProgramAreBoundedButTypingArrivesWhole) {
    const std::string statusReply = "\x1b]7501;?\x1b\\";
    view_->addOscHandler(7501, [&](std::string_view payload, const EscapeExtractor::Reply& respond) {
        if (payload == "?")
            respond(statusReply);
    });
    std::ofstream(file("flood.sh")) << "stty raw -echo\n"
                                       "awk 'BEGIN { for (i = 0; i < 200000; i++) printf \"\\033]7501;?\\033\\\\\\033[c\" }'\n"
                                       "printf flooded\n"
                                       "while [ ! -e go ]; do sleep 0.05; done\n"
                                       "exec cat > input\n";
    run("exec sh flood.sh");
    ASSERT_TRUE(spinUntil([&] { return view_->screenText().find("flooded") != std::string::npos; }, 60s));
    view_->focusTerminal();
    ASSERT_TRUE(spinUntil([&] { return view_->hasTerminalFocus(); }));
    Glib::spawn_command_line_sync("xdotool mousemove 60 60 key --delay 40 a Up b");
    lumvane::testing::spinFor(300ms);
    view_->send("sent");
    std::ofstream(file("go")) << "";

    const std::string typed = "a\x1b[Absent";
    ASSERT_TRUE(spinUntil([&] { return contents(file("input")).ends_with(typed); }, 30s))
        << "the program read " << contents(file("input")).size() << " bytes";
    const auto read = contents(file("input")).size() - typed.size();
    EXPECT_LT(read, 200000 * statusReply.size()); // replies were dropped...
    EXPECT_LE(read, WriteQueue::replyLimit + (std::size_t{64} << 10)); // ...beyond the limit and the terminal's own buffer
    EXPECT_EQ(contents(file("input")).find(typed), read); // nothing typed came earlier or twice
}

TEST_F(TerminalKeyboardWindowTests, CtrlClickOpensHyperlinksAndAddresses) {
    std::vector<std::string> opened;
    view_->onOpenLink = [&](const std::string& uri) { opened.push_back(uri); };
    run(R"(printf 'plain words\r\n\033]8;;file:///tmp/linked\033\\labelled\033]8;;\033\\ and https://example.org/a_b?c=1.\r\n'; sleep 30)");
    ASSERT_TRUE(spinUntil([&] { return view_->screenText().find("example.org") != std::string::npos; }));
    spinUntil([] { return false; }, 200ms);
    const auto cell = view_->cellSize();
    const auto at = [&](int column, int row) {
        return std::to_string(column * cell.width + cell.width / 2) + " " +
               std::to_string(row * cell.height + cell.height / 2);
    };
    // Each click is made before the next one is, so whatever a click opens stands in its place.
    const auto ctrlClick = [&](int column, int row) {
        Glib::spawn_command_line_sync("xdotool mousemove " + at(column, row) + " keydown ctrl click 1 keyup ctrl");
    };
    ctrlClick(3, 1); // on "labelled"
    ASSERT_TRUE(spinUntil([&] { return !opened.empty(); }));
    ctrlClick(2, 0);  // plain words open nothing
    ctrlClick(20, 1); // inside the address
    EXPECT_TRUE(spinUntil([&] { return opened.size() >= 2; }));
    spinUntil([] { return false; }, 200ms);
    EXPECT_EQ(opened, (std::vector<std::string>{"file:///tmp/linked", "https://example.org/a_b?c=1"}));
    view_->terminate();
}

// A click reaches the program in the form of mouse report it asked for, the oldest (ESC [ M and
// three bytes) too.
TEST_F(TerminalKeyboardWindowTests, AClickReachesTheProgramInTheReportFormItAskedFor) {
    struct Case {
        std::string modes;
        std::string expected; // a left click on column 5, row 3: press and release
    };
    const Case cases[] = {
        {"1000", "\x1b[M %#\x1b[M#%#"},
        {"1000;1015", "\x1b[32;5;3M\x1b[35;5;3M"},
        {"1002;1005", "\x1b[M %#\x1b[M#%#"},
        {"1000;1006", "\x1b[<0;5;3M\x1b[<0;5;3m"},
    };
    const auto cell = view_->cellSize();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modes);
        std::optional<int> ended;
        view_->onProcessEnded = [&](std::optional<int> code) { ended = code; };
        std::filesystem::remove(file("clicks"));
        const std::string ready = "ready-" + std::to_string(&c - cases);
        // Modes last from one program to the next on one terminal: each case starts from none.
        run("stty raw -echo; printf '\\033[?1000;1002;1005;1006;1015l\\033[?" + c.modes + "h'; printf " + ready + "; head -c " +
            std::to_string(c.expected.size()) + " > clicks");
        ASSERT_TRUE(spinUntil([&] { return view_->screenText().find(ready) != std::string::npos; }));
        lumvane::testing::spinFor(800ms); // no double click: each click is one press and one release
        Glib::spawn_command_line_sync("xdotool mousemove " + std::to_string(4 * cell.width + cell.width / 2) + " " +
                                      std::to_string(2 * cell.height + cell.height / 2) + " click 1");
        ASSERT_TRUE(spinUntil([&] { return ended.has_value(); })) << "the program read " << contents(file("clicks"));
        EXPECT_EQ(contents(file("clicks")), c.expected);
    }
}

// How much memory a flood costs is the engine benchmark's to measure (a sanitizer's quarantine
// alone would break any bound here); what must hold everywhere is that nothing is lost, no wakeup
// feeds more than its share and the last line shown is the last line written.
TEST_F(TerminalViewWindowTests, AFloodReachesTheScreenCompleteInBoundedChunks) {
    OutputTally output;
    output.listen(*view_);
    // 12,500,000 numbered lines: a little over 100 MB.
    run("seq 1 12500000");
    ASSERT_TRUE(spinUntil([&] { return output.ended.has_value(); }, 280s));
    EXPECT_EQ(*output.ended, 0);
    EXPECT_TRUE(spinUntil([&] { return trimmed(view_->screenText()).ends_with("\n12500000"); }));
    EXPECT_EQ(output.read, 113'888'897u); // every line feed arrives as CR LF
    EXPECT_LE(output.largestChunk, FeedBudget::wakeupLimit);
}

// A terminal that is not shown reads its output in turns of a bounded share; all of it still
// arrives in order, its end is told after the last of it, and shown again it goes on reading.
TEST_F(TerminalViewWindowTests, AHiddenTerminalReadsAllItsOutputInTurns) {
    OutputTally output;
    output.listen(*view_);
    view_->set_visible(false);
    ASSERT_TRUE(spinUntil([&] { return !view_->get_mapped(); }));
    run("seq 1 200000; read line; seq 200001 400000");
    // Every line feed arrives as CR LF.
    ASSERT_TRUE(spinUntil([&] { return output.read == 1'488'895u; }, 60s)) << output.read;
    EXPECT_TRUE(spinUntil([&] { return trimmed(view_->screenText()).ends_with("\n200000"); }));
    EXPECT_LE(output.largestChunk, OutputTurns::allowance);

    view_->set_visible(true);
    ASSERT_TRUE(spinUntil([&] { return view_->get_mapped(); }));
    view_->send("\n");
    ASSERT_TRUE(spinUntil([&] { return output.ended.has_value(); }, 60s));
    EXPECT_EQ(*output.ended, 0);
    EXPECT_TRUE(output.tailAtTheEnd.ends_with("\n400000\r\n")) << output.tailAtTheEnd;
    EXPECT_TRUE(spinUntil([&] { return trimmed(view_->screenText()).ends_with("\n400000"); }));
}

// Beside a shown terminal whose program keeps writing, a hidden one's turns are the smaller share,
// and still every byte of its output arrives, in order, before its end is told.
TEST_F(TerminalViewWindowTests, AHiddenTerminalYieldsToABusyShownOneAndLosesNothing) {
    run("while :; do echo busy; sleep 0.01; done");
    ASSERT_TRUE(spinUntil([&] { return view_->screenText().find("busy") != std::string::npos; }));

    TerminalView hidden; // never shown, as a session in the list that is not in front
    OutputTally output;
    output.listen(hidden);
    const int lines = 100000;
    const auto refused = hidden.start({"/bin/sh", {"-c", "seq 1 " + std::to_string(lines)}, environment(), folder_.string()});
    ASSERT_FALSE(refused) << *refused;
    ASSERT_TRUE(spinUntil([&] { return output.ended.has_value(); }, 60s)) << output.read;
    std::size_t expected = 0; // each number's digits and CR LF
    for (int line = 1; line <= lines; ++line)
        expected += std::to_string(line).size() + 2;
    EXPECT_EQ(output.read, expected);
    EXPECT_EQ(*output.ended, 0);
    EXPECT_TRUE(output.tailAtTheEnd.ends_with("\n" + std::to_string(lines) + "\r\n")) << output.tailAtTheEnd;
    EXPECT_LE(output.largestChunk, OutputTurns::besideShown);
}

// A realized emulator that is not shown keeps a repaint timer running while output waits to be
// drawn; once off the screen it is unrealized, and what it was given meanwhile shows when it is
// shown again, on the same grid.
TEST_F(TerminalViewWindowTests, AHiddenTerminalLetsGoOfItsDrawingAndShowsItsOutputWhenShownAgain) {
    GtkWidget* vte = gtk_widget_get_first_child(GTK_WIDGET(view_->gobj()));
    ASSERT_TRUE(VTE_IS_TERMINAL(vte));
    run("echo before; read line; echo \"while hidden $line\"; read line");
    ASSERT_TRUE(spinUntil([&] { return trimmed(view_->screenText()).ends_with("before"); }));
    const int columns = view_->columns();

    view_->set_visible(false);
    ASSERT_TRUE(spinUntil([&] { return !gtk_widget_get_realized(vte); }));
    view_->send("now\n");
    ASSERT_TRUE(spinUntil([&] { return trimmed(view_->screenText()).ends_with("while hidden now"); }));
    EXPECT_FALSE(gtk_widget_get_realized(vte));

    view_->set_visible(true);
    ASSERT_TRUE(spinUntil([&] { return view_->get_mapped(); }));
    EXPECT_TRUE(gtk_widget_get_realized(vte));
    EXPECT_EQ(view_->columns(), columns);
    EXPECT_TRUE(trimmed(view_->screenText()).ends_with("while hidden now"));
}

TEST_F(TerminalViewWindowTests, TheProgressDisplayShowsWhatItIsGiven) {
    GtkWidget* bar = nullptr;
    for (auto* child = gtk_widget_get_first_child(GTK_WIDGET(view_->gobj())); child != nullptr;
         child = gtk_widget_get_next_sibling(child))
        if (GTK_IS_PROGRESS_BAR(child))
            bar = child;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(view_->progress(), TerminalProgress{});
    EXPECT_FALSE(gtk_widget_get_visible(bar));

    using Look = TerminalProgress::Look;
    struct Case { TerminalProgress progress; double fraction; const char* style; };
    const Case cases[] = {
        {{Look::normal, 40}, 0.4, nullptr},
        {{Look::error, 75}, 0.75, "error"},
        {{Look::paused, 10}, 0.1, "paused"},
        {{Look::normal, 150}, 1.0, nullptr},
        {{Look::normal, -5}, 0.0, nullptr},
        {{Look::busy, std::nullopt}, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.progress.look) << " " << c.progress.percent.value_or(-1));
        view_->showProgress(c.progress);
        EXPECT_EQ(view_->progress(), c.progress);
        // The bar follows on the next frame.
        const bool styled = c.style != nullptr;
        ASSERT_TRUE(spinUntil([&] {
            return gtk_widget_get_mapped(bar) && gtk_widget_get_height(bar) > 0 &&
                   (c.fraction < 0 || gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(bar)) == c.fraction) &&
                   (!styled || gtk_widget_has_css_class(bar, c.style));
        }));
        EXPECT_EQ(gtk_widget_get_width(bar), view_->get_width()); // across the top of the terminal
        if (c.fraction >= 0) {
            EXPECT_DOUBLE_EQ(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(bar)), c.fraction);
        }
        for (const char* style : {"error", "paused"})
            EXPECT_EQ(gtk_widget_has_css_class(bar, style), c.style != nullptr && std::string(c.style) == style) << style;
    }
    view_->showProgress({});
    EXPECT_TRUE(spinUntil([&] { return !gtk_widget_get_visible(bar); }));
}

} // namespace
} // namespace lumvane
