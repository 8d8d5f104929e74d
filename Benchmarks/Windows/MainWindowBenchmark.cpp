// The main window with real sessions: a start with restored sessions, a frame of the column's walk,
// the panes' settle after a resize, and a shown shell's echo while many others run and flood.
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

long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// The shell processes of the sessions and the program's own pages, in KiB.
long residentOf(const AppModel& model) {
    long total = residentKiB(::getpid());
    for (const auto& session : model.sessions())
        if (session->terminal()->shellPid() > 0)
            total += residentKiB(session->terminal()->shellPid());
    return total;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

// Fifty shells, ten of them printing a large file over and over in panes not shown: the shown
// shell's echo of a typed key, the main loop's longest stall, and what each further idle shell costs.
void echoAmongManySessions(benchmark::State& state) {
    if (!startGtk(state))
        return;
    // The ten sessions of the second and third projects flood; the others, the shown one among
    // them, echo what they are sent.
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

    auto& terminal = *shown->terminal();
    std::vector<double> echoes;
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
    const auto earlierBytes = terminal.onBytes;
    Clock::time_point sent;
    bool echoed = true;
    terminal.onBytes = [&](std::string_view chunk) {
        if (!echoed && chunk.find('x') != std::string_view::npos) {
            echoes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            echoed = true;
        }
        if (earlierBytes)
            earlierBytes(chunk);
    };
    for (auto _ : state) {
        for (int key = 0; key < 200; ++key) {
            echoed = false;
            sent = Clock::now();
            terminal.send("x");
            spinUntil([&] { return echoed; }, std::chrono::seconds(2));
            spinFor(std::chrono::milliseconds(5));
        }
    }
    beat.disconnect();
    terminal.onBytes = earlierBytes;

    // Ten more idle shells, each in a view of its own as the sessions keep theirs.
    const long before = residentOf(model);
    std::vector<std::unique_ptr<TerminalSession>> added;
    for (int index = 0; index < 10; ++index) {
        added.push_back(std::make_unique<TerminalSession>(
            Session(Uuid::random(), SessionKind::terminal, (home.root() / "home").string()), false));
        added.back()->start(std::nullopt, ProcessEnvironment::own());
    }
    spinFor(std::chrono::seconds(2));
    long after = residentOf(model);
    for (const auto& session : added)
        after += residentKiB(session->terminal()->shellPid());
    for (const auto& session : added)
        static_cast<void>(session->end(Diagnostics::Ending::quit));

    state.counters["echoP50ms"] = percentile(echoes, 0.5);
    state.counters["echoP99ms"] = percentile(echoes, 0.99);
    state.counters["echoes"] = static_cast<double>(echoes.size());
    state.counters["longestStallMs"] = stall;
    state.counters["MiBPerIdleShell"] = static_cast<double>(after - before) / 1024.0 / 10.0;
}
BENCHMARK(echoAmongManySessions)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace lumvane
