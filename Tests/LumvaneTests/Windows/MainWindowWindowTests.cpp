// The main window of a model on a state folder of the test's own, against real shells in a real
// window: its sizes, its frame between runs, what the pane side shows and the title.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include <sys/ioctl.h>

#include <giomm/simpleactiongroup.h>
#include <gtkmm/label.h>

#include "Lumvane/Sidebar/SidebarRowView.h"
#include "Lumvane/Windows/MainWindow.h"
#include "Lumvane/Windows/SessionWindow.h"
#include "Lumvane/Windows/TerminalFindController.h"
#include "Lumvane/Windows/WindowBackdrop.h"
#include "Support/GtkLoop.h"
#include "Support/MainWindowLaunch.h"
#include "Support/PaneTreeBuilders.h"
#include "Support/TerminalGrid.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::id;
using lumvane::testing::spinFor;
using lumvane::testing::spinUntil;

class MainWindowWindowTests : public lumvane::testing::MainWindowLaunch {
protected:
    // The window's size (without a compositor GTK draws a thin frame of its own inside it).
    Size content() const {
        return {static_cast<double>(window_->get_width()), static_cast<double>(window_->get_height())};
    }
};

// An open find ends when its window stops being active, which a parallel test's window can make
// happen: these run alone.
class MainWindowFocusWindowTests : public MainWindowWindowTests {};

// 200,000 titles as fast as the shell can print them with the list showing: the pane's strip and
// the session's line follow at most once a frame and end at the stream's last, while the window,
// told as seldom, keeps the project's name.
TEST_F(MainWindowWindowTests, AFloodOfTitlesRetitlesThePaneAndTheListAtMostOncePerFrame) {
    home_.useShell("#!/bin/sh\n"
                   "awk 'BEGIN { for (i = 0; i < 200000; i++) printf \"\\033]2;title %d\\007\", i }'\n"
                   "printf 'flood over'\n"
                   "exec sleep 30\n");
    home_.project("app");
    home_.sessions({{1, "app"}}, id(1));
    auto& window = launch();
    ASSERT_TRUE(spinUntil([&] { return window.pane().joined() && window.pane().joined()->leaf(id(1)); }));
    const auto& title = window.pane().joined()->leaf(id(1))->strip.title();
    int retitles = 0;
    const_cast<Gtk::Label&>(title).property_label().signal_changed().connect([&] { ++retitles; });
    window.split().showTheList(true, false);
    ASSERT_TRUE(spinUntil([&] {
        return !window.split().isCollapsed() && window.split().shownWidth() > 0 && window.sidebar().isLoaded() &&
               !window.sidebar().drawn().empty();
    }));
    const auto& rows = window.sidebar().drawn().front().rows;
    ASSERT_EQ(rows.size(), 1u);
    const Gtk::Label& line = *rows.front()->titles().labels().front();
    int lines = 0, windowTitles = 0;
    const_cast<Gtk::Label&>(line).property_label().signal_changed().connect([&] { ++lines; });
    window.property_title().signal_changed().connect([&] { ++windowTitles; });
    int frames = 0;
    window.add_tick_callback([&](const Glib::RefPtr<Gdk::FrameClock>&) {
        ++frames;
        return true;
    });
    auto& terminal = *model_->current()->terminal();
    ASSERT_TRUE(spinUntil([&] { return terminal.screenText().find("flood over") != std::string::npos; }, 60s))
        << terminal.screenText();
    ASSERT_TRUE(spinUntil([&] { return title.get_label() == "title 199999"; }));
    EXPECT_EQ(model_->current()->session.programTitle, "title 199999");
    EXPECT_EQ(window.get_title(), "app");
    EXPECT_EQ(line.get_label(), "title 199999");
    EXPECT_LE(retitles, frames + 1);
    EXPECT_LE(lines, frames + 1);
    EXPECT_LE(windowTitles, frames + 1);
    EXPECT_LT(retitles, 10000);
}

// With the list showing, a title flood retitles the session's line every frame, and each of those
// frames lays the pane side out again at the size the panes hold: a resize asked meanwhile still
// reaches the program's terminal while the flood goes on (the flood never ends here).
TEST_F(MainWindowWindowTests, AResizeDuringATitleFloodReachesTheProgramWhileTheFloodGoesOn) {
    home_.useShell("#!/bin/sh\n"
                   "exec awk 'BEGIN { for (i = 0; ; i++) printf \"\\033]2;title %d\\007\", i }'\n");
    home_.project("app");
    home_.sessions({{1, "app"}}, id(1));
    auto& window = launch();
    window.split().showTheList(true, false);
    ASSERT_TRUE(spinUntil([&] { return window.sidebar().isLoaded() && !window.sidebar().drawn().empty(); }));
    auto& session = *model_->current();
    const auto retitled = [&] { return session.session.programTitle.value_or(""); };
    ASSERT_TRUE(spinUntil([&] { return retitled().starts_with("title "); }, 20s));
    const auto terminalSize = [&] {
        winsize size{};
        ::ioctl(session.terminal()->childDescriptor(), TIOCGWINSZ, &size);
        return std::pair(size.ws_col, size.ws_row);
    };
    const auto before = terminalSize();
    window.set_default_size(window.get_width() - 120, window.get_height() - 90);
    // A slow machine may settle the new width a frame before the new height.
    ASSERT_TRUE(spinUntil(
        [&] {
            const auto now = terminalSize();
            return now.first < before.first && now.second < before.second;
        },
        30s))
        << "still " << terminalSize().first << " × " << terminalSize().second << " from " << before.first << " × "
        << before.second;
    const std::string titleAtResize = retitled();
    EXPECT_TRUE(spinUntil([&] { return retitled() != titleAtResize; }, 20s));
}

// The list's ages tick only while its column shows, and are current again the moment it shows.
TEST_F(MainWindowWindowTests, TheAgesRunOnlyWhileTheColumnShows) {
    home_.project("app");
    home_.sessions({{1, "app"}}, id(1));
    auto& window = launch();
    auto& split = window.split();
    const SidebarRefresh& refresh = window.sidebar().refresh();
    EXPECT_EQ(refresh.agesRun(), !split.isCollapsed());
    split.showTheList(true, false);
    ASSERT_TRUE(spinUntil([&] { return window.sidebar().isLoaded() && !window.sidebar().drawn().empty(); }));
    EXPECT_TRUE(refresh.agesRun());

    split.showTheList(false, true);
    EXPECT_FALSE(refresh.agesRun());
    EXPECT_FALSE(refresh.agesAreVisible());
    spinFor(1200ms);
    EXPECT_FALSE(refresh.agesRun());

    SidebarRowView& row = *window.sidebar().drawn().front().rows.front();
    row.setAge("stale");
    split.showTheList(true, true);
    EXPECT_TRUE(refresh.agesRun());
    EXPECT_NE(row.age().text(), "stale");
}

// The first launch fits a 90 × 30 terminal with the margins and the band; the window never gets
// smaller than a 40 × 10 one; the size it had comes back in the next run.
TEST_F(MainWindowWindowTests, TheWindowIsSizedFromTheTerminalCellsAndKeepsItsSize) {
    auto& first = launch();
    const auto sizes = first.sizes();
    EXPECT_GT(sizes.large.width, sizes.small.width);
    EXPECT_EQ(sizes, MainWindow::measure(*model_));
    const Size large{sizes.large.width + 32, sizes.large.height + 32 + 52};
    ASSERT_TRUE(spinUntil([&] { return content() == large; }))
        << content().width << " × " << content().height << " for " << large.width << " × " << large.height;
    EXPECT_EQ(first.split().smallestDetailWidth(), sizes.small.width + 32);
    EXPECT_FALSE(first.split().isCollapsed() && first.split().shownWidth() != 0);
    EXPECT_FALSE(std::filesystem::exists(home_.stateFile("sidebar.json")));

    first.set_default_size(10, 10);
    const Size small{sizes.small.width + 32, sizes.small.height + 32 + 52};
    ASSERT_TRUE(spinUntil([&] { return content() == small; })) << content().width << " × " << content().height;

    first.set_default_size(1100, 700);
    ASSERT_TRUE(spinUntil([&] { return content() == Size{1100, 700}; }));
    spinFor(std::chrono::milliseconds(MainWindow::frameQuietMilliseconds + 200));
    EXPECT_EQ(WindowFrames(WindowFrames::defaultPath()).frame("MainWindow"), (WindowFrames::Frame{1100, 700, false}));
    auto& again = launch();
    EXPECT_TRUE(spinUntil([&] { return content() == Size{1100, 700}; })) << content().width << " × " << content().height;
    EXPECT_TRUE(again.get_visible());
}

// What the pane side shows for the current session, and the strip and title over it.
TEST_F(MainWindowWindowTests, ThePaneSideShowsTheCurrentSessionsTreeItsAwayWordsOrItsTerminal) {
    home_.project("app");
    home_.project("web");
    const JoinedRows joined({PaneTree(id(9), testing::right(0.5, testing::pane(1), testing::pane(2)), id(2))});
    home_.sessions({{1, "app"}, {2, "app"}, {3, "web"}}, id(3), joined);
    auto& window = launch();
    auto& split = window.split();
    auto& pane = window.pane();
    const auto session = [&](std::uint8_t number) {
        for (const auto& each : model_->sessions())
            if (each->session.id == id(number))
                return each;
        return AppModel::SessionPointer();
    };
    ASSERT_TRUE(session(1) && session(2) && session(3));

    // A session alone: a tree of one pane; the title is its project's.
    ASSERT_TRUE(pane.joined());
    EXPECT_EQ(pane.joined()->tree()->panes(), std::vector<Uuid>{id(3)});
    EXPECT_EQ(window.get_title(), "web");

    // A session of a joined row: the row's tree.
    split.show(session(1), model_->list());
    ASSERT_EQ(model_->joined().trees.size(), 1u);
    EXPECT_EQ(pane.joined()->tree(), model_->joined().trees.front());
    EXPECT_EQ(window.get_title(), "app");

    // In a window of its own: the away words with the row's pane count, the strip over the row's focus.
    split.isDetached = [](const Uuid&) { return true; };
    split.show(session(1), model_->list());
    ASSERT_NE(pane.awayWords(), nullptr);
    EXPECT_TRUE(pane.awayWords()->get_visible());
    EXPECT_FALSE(pane.joined()->get_visible());
    EXPECT_EQ(std::string(pane.strip().title().get_label()), model_->list().stripOver(id(2))->title);
    split.show(session(3), model_->list());
    EXPECT_TRUE(pane.awayWords()->get_visible());

    // Without the model's sessions: the bare terminal.
    split.isDetached = [](const Uuid&) { return false; };
    split.sessionsForTree = nullptr;
    split.show(session(3), model_->list());
    EXPECT_EQ(pane.pane(), session(3)->terminal().get());
    EXPECT_FALSE(pane.joined()->get_visible());

    split.showNothing(model_->list(), std::nullopt);
    EXPECT_EQ(window.get_title(), "");
    EXPECT_EQ(pane.pane(), nullptr);
    EXPECT_TRUE(pane.emptyWords()->get_visible());
}

// In the main window and in a session window alike, the panes' view, the room the container gives
// for the panes and every program's grid (read by the shell) are one frame, 8 points in; the card
// modes stand in the same frame.
TEST_F(MainWindowWindowTests, ThePanesTheModelsRoomAndTheProgramsGridsShareOneFrameInEveryMode) {
    home_.useShell("#!/bin/sh\nexec /bin/sh\n");
    home_.project("app");
    const PaneTree row(id(9), testing::right(0.5, testing::pane(2), testing::pane(3)), id(2));
    home_.sessions({{1, "app"}, {2, "app"}, {3, "app"}, {4, "app"}, {5, "app"}, {6, "app"}}, id(1), JoinedRows({row}));
    auto& window = launch();
    const auto session = [&](std::uint8_t number) {
        for (const auto& each : model_->sessions())
            if (each->session.id == id(number))
                return each;
        return AppModel::SessionPointer();
    };
    const auto inContainer = [](Gtk::Widget& widget, PaneContainer& container) {
        double x = 0, y = 0;
        EXPECT_TRUE(widget.translate_coordinates(container, 0, 0, x, y));
        return Rect{x, y, static_cast<double>(widget.get_width()), static_cast<double>(widget.get_height())};
    };
    const auto inset = [](PaneContainer& container) {
        return Rect{8, 8, container.get_width() - 16.0, container.get_height() - 16.0};
    };

    // A session window of its own beside the main window, its room given to whoever listens.
    SessionWindow detached(1, model_->workspaceStore().list().current().id, {900, 640}, window.sizes().small);
    std::optional<Size> detachedRoom;
    detached.pane().setOnJoinedSettled([&](Size room) { detachedRoom = room; });
    detached.window().present();

    struct Mode {
        const char* name;
        bool sessionWindow;
        PaneTree tree;
        std::vector<std::uint8_t> panes;
    };
    const std::vector<Mode> modes{
        {"main window, a session alone", false, PaneTree(id(1), testing::pane(1), id(1)), {1}},
        {"main window, a joined row of two", false, row, {2, 3}},
        {"session window, a session alone", true, PaneTree(id(4), testing::pane(4), id(4)), {4}},
        {"session window, a row of two", true, PaneTree(id(8), testing::down(0.5, testing::pane(5), testing::pane(6)), id(5)), {5, 6}},
    };
    std::optional<Rect> toggle;
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        PaneContainer& container = mode.sessionWindow ? detached.pane() : window.pane();
        if (mode.sessionWindow)
            detached.pane().showTree(mode.tree, model_->sessions(), model_->list(), std::nullopt);
        else
            window.split().show(session(mode.panes.front()), model_->list());
        const auto given = [&] { return mode.sessionWindow ? detachedRoom : model_->mainPaneRoom(); };
        JoinedPaneView* panes = container.joined();
        ASSERT_NE(panes, nullptr);
        ASSERT_TRUE(spinUntil([&] {
            const auto& frames = panes->frames();
            return frames && frames->terminals().contains(id(mode.panes.back())) && frames->room().size() == inset(container).size() &&
                   given() == inset(container).size() && session(mode.panes.front())->tenure().started &&
                   (mode.sessionWindow || panes->toggle().get_width() > 0);
        })) << ManualLayout::frameOf(*panes).width << " × " << ManualLayout::frameOf(*panes).height;
        EXPECT_EQ(ManualLayout::frameOf(*panes), inset(container));
        const PaneFrames& frames = *panes->frames();
        for (const std::uint8_t number : mode.panes) {
            SCOPED_TRACE(number);
            ASSERT_TRUE(frames.terminals().contains(id(number)));
            EXPECT_TRUE(testing::readsTheGridAt(session(number), frames.terminals().at(id(number)).size(), home_.home()));
        }
        // The last pane reaches the room's right and bottom edges.
        const Rect last = frames.panes().at(id(mode.panes.back()));
        EXPECT_EQ(last.maxX(), inset(container).width);
        EXPECT_EQ(last.maxY(), inset(container).height);
        if (mode.sessionWindow)
            continue;
        const Rect shown = inContainer(panes->toggle(), container);
        EXPECT_EQ(toggle.value_or(shown), shown);
        toggle = shown;
    }
    // The first start's terminal is the 90 × 30 the window was sized for.
    window.split().show(session(1), model_->list());
    EXPECT_EQ(session(1)->terminal()->columns(), MainWindow::largeColumns);
    EXPECT_EQ(session(1)->terminal()->rows(), MainWindow::largeRows);

    // The card modes: the card in the same frame, the toggle where the panes' view has it.
    PaneContainer& container = window.pane();
    window.split().isDetached = [](const Uuid&) { return true; };
    window.split().show(session(1), model_->list());
    ASSERT_TRUE(spinUntil([&] { return container.card().get_mapped() && container.toggle().get_width() > 0; }));
    EXPECT_EQ(ManualLayout::frameOf(container.card()), inset(container));
    EXPECT_EQ(inContainer(container.toggle(), container), toggle);
    window.split().showNothing(model_->list(), std::nullopt);
    spinFor(50ms);
    EXPECT_EQ(ManualLayout::frameOf(container.card()), inset(container));
    EXPECT_EQ(inContainer(container.toggle(), container), toggle);
    // A session window blanked as it closes shows its card, empty, in the same frame.
    detached.blank();
    spinFor(50ms);
    EXPECT_TRUE(detached.pane().card().get_mapped());
    EXPECT_FALSE(detached.pane().joined()->get_visible());
    EXPECT_EQ(ManualLayout::frameOf(detached.pane().card()), inset(detached.pane()));
    EXPECT_TRUE(detached.pane().awayWords() == nullptr || !detached.pane().awayWords()->get_visible());
}

// A restored session's program waits for the panes' first settled room, so it never starts at a
// size the window is still moving through.
TEST_F(MainWindowWindowTests, RestoredSessionsStartOnceThePanesFirstRoomHasSettled) {
    home_.useShell("#!/bin/sh\nexec /bin/sh\n");
    home_.project("app");
    home_.sessions({{1, "app"}}, id(1));
    model_ = std::make_unique<AppModel>();
    window_ = MainWindow::make(*model_, model_->current(), menuBar_);
    const auto session = model_->current();
    ASSERT_TRUE(session && session->awaitingStart);
    window_->present();
    ASSERT_TRUE(spinUntil([&] { return window_->pane().joined() && window_->pane().joined()->frames(); }));
    ASSERT_TRUE(spinUntil([&] { return !session->awaitingStart; }));
    EXPECT_TRUE(window_->pane().roomGeometry().current().has_value());
    ASSERT_TRUE(model_->mainPaneRoom());
    const auto& frames = window_->pane().joined()->frames();
    EXPECT_EQ(frames->room().size(), *model_->mainPaneRoom());
    EXPECT_TRUE(testing::readsTheGridAt(session, frames->terminals().at(id(1)).size(), home_.home()));
}

// A new text size moves every glyph on the panes: an open find's results are stale (it says so and
// stays open), and what was begun on the panes for the old layout ends.
TEST_F(MainWindowFocusWindowTests, ANewTextSizeMakesAnOpenFindStaleAndEndsThePanesEditing) {
    home_.useShell("#!/bin/sh\nprintf 'alpha beta\\n'\nexec sleep 60\n");
    home_.project("app");
    home_.sessions({{1, "app"}}, id(1));
    auto& window = launch();
    const auto session = model_->current();
    ASSERT_TRUE(spinUntil([&] { return session->terminal()->screenText().find("alpha beta") != std::string::npos; }));
    JoinedPaneView& panes = *window.pane().joined();
    panes.openFind(session);
    auto& find = panes.terminalFind();
    find.edit("beta");
    find.search(TerminalFind::Direction::next);
    ASSERT_TRUE(find.state());
    ASSERT_EQ(find.state()->status(), TerminalFind::Status::found);
    const auto generation = panes.generation();

    model_->setTextSize(model_->settings().settings().textSize.bigger());
    ASSERT_TRUE(find.state());
    EXPECT_EQ(find.state()->status(), TerminalFind::Status::layout);
    EXPECT_GT(panes.generation(), generation);
}

// A new session's line tells its age from the program's first byte, not from the next tick.
TEST_F(MainWindowWindowTests, ALinesAgeShowsFromItsSessionsFirstByte) {
    home_.useShell("#!/bin/sh\nwhile [ ! -e \"$HOME/go\" ]; do sleep 0.05; done\nprintf ready\nexec sleep 60\n");
    home_.project("app");
    home_.sessions({{1, "app"}}, id(1));
    auto& window = launch();
    window.split().showTheList(true, false);
    ASSERT_TRUE(spinUntil([&] { return window.sidebar().isLoaded() && !window.sidebar().drawn().empty(); }));
    const auto session = model_->current();
    ASSERT_TRUE(spinUntil([&] { return session->tenure().started.has_value(); }));
    const SidebarRowView& row = *window.sidebar().drawn().front().rows.front();
    spinFor(1100ms);
    ASSERT_FALSE(session->lastByteAt());
    const std::string silent = row.age().text();

    std::ofstream(home_.home() / "go") << "";
    ASSERT_TRUE(spinUntil([&] { return session->lastByteAt().has_value(); }));
    EXPECT_NE(row.age().text(), silent);
}

// While the list's width is edited the panes keep their room; the edit's end settles the room it
// left at once, the model's and the panes' own, without waiting for quiet.
TEST_F(MainWindowWindowTests, EndingTheRoomPreviewSettlesTheNewRoomAtOnce) {
    home_.project("app");
    home_.sessions({{1, "app"}}, id(1));
    auto& window = launch();
    auto& container = window.pane();
    const auto room = [&] { return Size{container.get_width() - 16.0, container.get_height() - 16.0}; };
    const auto settledAt = [&](Size size) {
        const auto& frames = container.joined() ? container.joined()->frames() : std::nullopt;
        return model_->mainPaneRoom() == size && frames && frames->room().size() == size;
    };
    ASSERT_TRUE(spinUntil([&] { return settledAt(room()); }));
    const Size before = room();

    container.beginRoomPreview();
    window.set_default_size(window.get_width() - 100, window.get_height());
    ASSERT_TRUE(spinUntil([&] { return room().width == before.width - 100; }));
    spinFor(300ms);
    EXPECT_TRUE(settledAt(before)) << "the room moved while previewed";

    container.endRoomPreview();
    spinFor(20ms);
    EXPECT_TRUE(settledAt(room()));
}

// A press in the header band moves the window, except on what takes presses itself there; below
// the band the panes have it.
TEST_F(MainWindowWindowTests, TheHeaderBandTakesThePressesNothingBeneathItTakes) {
    home_.project("app");
    home_.sessions({{1, "app"}}, id(1));
    auto& window = launch();
    ASSERT_TRUE(spinUntil([&] { return window.pane().joined() && window.pane().joined()->toggle().get_width() > 0; }));
    auto& toggle = window.pane().joined()->toggle();
    double x = 0, y = 0;
    ASSERT_TRUE(toggle.translate_coordinates(window, toggle.get_width() / 2.0, toggle.get_height() / 2.0, x, y));
    EXPECT_EQ(window.pick(x, y), &toggle);
    // The margin above the card moves the window; the card's strip under the band is the pane's.
    EXPECT_EQ(window.pick(300, PaneContainer::inset / 2), &window.band());
    for (const double overTheStrip : {20.0, 40.0}) {
        Gtk::Widget* picked = window.pick(300, overTheStrip);
        EXPECT_TRUE(picked != nullptr && (picked == window.pane().joined() || picked->is_ancestor(*window.pane().joined())))
            << overTheStrip;
    }
    // The terminal below the strip takes its own presses.
    EXPECT_EQ(window.pick(300, MainWindow::headerBand + 10), window.pick(300, 200));
    EXPECT_NE(window.pick(300, MainWindow::headerBand + 10), &window.band());
    window.split().showTheList(true, false);
    ASSERT_TRUE(spinUntil([&] { return window.split().shownWidth() == 298; }));
    spinFor(50ms);
    EXPECT_EQ(window.pick(298 + 8, 20), &window.split().divider());
    EXPECT_NE(window.pick(100, 300), &window.band());
}

} // namespace
} // namespace lumvane
