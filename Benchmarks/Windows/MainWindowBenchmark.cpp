// The main window with real sessions: a start with restored sessions, a frame of the column's walk,
// the panes' settle after a resize, and the main loop while many others run and flood.
// Needs a display (run under xvfb-run); Benchmarks/Windows/main-window.sh runs it and prints the
// figures against their targets.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <giomm/simpleactiongroup.h>
#include <glibmm/main.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>

#include "Lumvane/Shell/ProcessEnvironment.h"
#include "RunningMainWindow.h"

namespace lumvane {
namespace {

using namespace lumvane::benchmarks;

// From nothing to a window whose panes settled, with `count` restored sessions.
void startWithRestoredSessions(benchmark::State& state) {
    if (!startGtk(state))
        return;
    const int count = static_cast<int>(state.range(0));
    Home home(count);
    int started = 0;
    for (auto _ : state) {
        Launched launched;
        launched.launch();
        started = launched.started();
        state.PauseTiming();
        launched.window->destroy();
        launched.window.reset();
        launched.model->endAll();
        launched.model.reset();
        state.ResumeTiming();
    }
    state.counters["sessionsStarted"] = started;
}
BENCHMARK(startWithRestoredSessions)->Arg(0)->Arg(100)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The model's part of a start: the stores read and one session (with its terminal view) made per
// stored session.
void restoreOnly(benchmark::State& state) {
    if (!startGtk(state))
        return;
    Home home(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        AppModel model;
        state.PauseTiming();
        model.endAll();
        state.ResumeTiming();
    }
}
BENCHMARK(restoreOnly)->Arg(0)->Arg(100)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of the column's walk: the split laid out with the column's edge at a new place.
void walkTick(benchmark::State& state) {
    if (!startGtk(state))
        return;
    Home home(3);
    Launched launched;
    launched.launch();
    auto& split = launched.window->split();
    const int width = split.get_width(), height = split.get_height();
    for (auto _ : state) {
        state.PauseTiming();
        split.showTheList(!split.isCollapsed() ? false : true, true);
        spinFor(std::chrono::milliseconds(1));
        state.ResumeTiming();
        split.size_allocate(Gtk::Allocation(0, 0, width, height), -1);
    }
}
BENCHMARK(walkTick)->Iterations(200)->Unit(benchmark::kMicrosecond);

// The panes' settle after a resize: the held size applied to a row of four terminals.
void settleAfterResize(benchmark::State& state) {
    if (!startGtk(state))
        return;
    Home home(4);
    Launched launched;
    launched.launch();
    auto& model = *launched.model;
    const auto& sessions = model.sessions();
    const PaneTree tree(Uuid::random(),
                        PaneTree::Node::branch(PaneTree::Direction::right, 0.5,
                                               PaneTree::Node::branch(PaneTree::Direction::down, 0.5,
                                                                      PaneTree::Node::pane(sessions[0]->session.id),
                                                                      PaneTree::Node::pane(sessions[1]->session.id)),
                                               PaneTree::Node::branch(PaneTree::Direction::down, 0.5,
                                                                      PaneTree::Node::pane(sessions[2]->session.id),
                                                                      PaneTree::Node::pane(sessions[3]->session.id))),
                        sessions[0]->session.id);
    auto& pane = launched.window->pane();
    pane.showTree(tree, sessions, model.list(), std::nullopt);
    spinFor(std::chrono::milliseconds(300));
    JoinedPaneView* joined = pane.joined();
    int width = pane.get_width(), height = pane.get_height();
    for (auto _ : state) {
        state.PauseTiming();
        width = width % 2 == 0 ? width - 41 : width + 41;
        joined->size_allocate(Gtk::Allocation(0, 0, width, height), -1);
        state.ResumeTiming();
        joined->settle();
    }
}
BENCHMARK(settleAfterResize)->Iterations(50)->Unit(benchmark::kMicrosecond);

// Fifty sessions, ten of them printing a large file over and over in panes not shown: the longest
// the main loop is kept from turning meanwhile. (What typing beside such a flood looks like on the
// screen is Benchmarks/Shell/typing-beside-floods.sh's.)
void stallBesideFloods(benchmark::State& state) {
    if (!startGtk(state))
        return;
    // The ten sessions of the second and third projects flood; the others wait.
    Home home(50, "#!/bin/sh\n"
                  "case \"$PWD\" in */project-1|*/project-2) while :; do cat \"$HOME/large\"; done;; esac\n"
                  "exec cat\n");
    {
        std::ofstream large(home.root() / "home" / "large");
        for (int line = 0; line < 20000; ++line)
            large << "a line of a large file printed over and over by a busy session " << line << "\n";
    }
    Launched launched;
    launched.launch();
    auto& model = *launched.model;
    const auto shown = model.current();
    for (const auto& session : model.sessions())
        if (session != shown && session->awaitingStart)
            session->start(std::nullopt, ProcessEnvironment::own());
    spinFor(std::chrono::seconds(2));

    double stall = 0;
    auto last = Clock::now();
    auto beat = Glib::signal_timeout().connect(
        [&] {
            const auto now = Clock::now();
            stall = std::max(stall, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            return true;
        },
        1);
    for (auto _ : state)
        spinFor(std::chrono::seconds(5));
    beat.disconnect();
    state.counters["longestStallMs"] = stall;
}
BENCHMARK(stallBesideFloods)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace lumvane
