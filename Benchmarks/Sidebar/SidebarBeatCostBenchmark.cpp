// What the session list's two-second state beat costs the program with 100 running shells: the
// program's processor time over a minute with its main window shown (the beat running) against a
// minute with the window taken off the screen (no beat, nothing drawn), and the processor time of
// the beat's own work (the titles read, the states settled and every line's reading drawn) asked
// thirty times over. Needs a display;
// Benchmarks/Sidebar/sidebar-beat.sh runs it and prints the figures against their target.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include <sys/resource.h>

#include "Lumvane/Shell/ProcessEnvironment.h"
#include "../Windows/RunningMainWindow.h"

namespace lumvane {
namespace {

using namespace lumvane::benchmarks;

constexpr int sessionCount = 100;

// User and system time of every thread of this process so far, in seconds.
double processorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the main loop as the program does, sleeping until something is due, for the span.
void runFor(std::chrono::seconds span) {
    bool over = false;
    Glib::signal_timeout().connect_once([&over] { over = true; }, static_cast<unsigned>(span.count() * 1000));
    while (!over)
        g_main_context_iteration(nullptr, TRUE);
}

// The share of one core the program used while the main loop ran for the span.
double shareOfOneCore(std::chrono::seconds span) {
    const double before = processorSeconds();
    const auto start = Clock::now();
    runFor(span);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return (processorSeconds() - before) / wall;
}

// The span of each half, in seconds: 60 unless LUMVANE_BEAT_SECONDS says otherwise.
std::chrono::seconds span() {
    const char* asked = std::getenv("LUMVANE_BEAT_SECONDS");
    return std::chrono::seconds(asked != nullptr ? std::atoi(asked) : 60);
}

// One beat's work as the state timer does it, with what it makes the window draw: the processor
// time of one, in seconds, over thirty.
double beatSeconds(SessionSidebar& sidebar) {
    constexpr int beats = 30;
    double spent = 0;
    for (int beat = 0; beat < beats; ++beat) {
        const double before = processorSeconds();
        sidebar.inputs().readTitles();
        sidebar.refreshStates(true);
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        spent += processorSeconds() - before;
    }
    return spent / beats;
}

void stateBeatCost(benchmark::State& state) {
    if (!startGtk(state))
        return;
    Home home(sessionCount, "#!/bin/sh\nexec /bin/sh -i\n");
    Launched launched;
    launched.launch();
    for (const auto& session : launched.model->sessions())
        if (session->awaitingStart)
            session->start(std::nullopt, ProcessEnvironment::own());
    if (!spinUntil([&] { return launched.started() == sessionCount; })) {
        state.SkipWithError("not every shell started");
        return;
    }
    spinFor(std::chrono::seconds(3));
    const SidebarRefresh& refresh = launched.window->sidebar().refresh();
    for (auto _ : state) {
        const bool beatingShown = refresh.statesRun();
        const double shown = shareOfOneCore(span());
        launched.window->set_visible(false);
        spinUntil([&] { return !refresh.statesRun(); });
        const bool beatingHidden = refresh.statesRun();
        const double hidden = shareOfOneCore(span());
        launched.window->present();
        spinUntil([&] { return refresh.statesRun(); });
        state.counters["msPerBeat"] = 1000 * beatSeconds(launched.window->sidebar());
        state.counters["percentShown"] = 100 * shown;
        state.counters["percentHidden"] = 100 * hidden;
        state.counters["percentOfTheBeat"] = 100 * (shown - hidden);
        state.counters["beatRanShown"] = beatingShown;
        state.counters["beatRanHidden"] = beatingHidden;
    }
    state.counters["sessions"] = launched.started();
}
BENCHMARK(stateBeatCost)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
} // namespace lumvane
