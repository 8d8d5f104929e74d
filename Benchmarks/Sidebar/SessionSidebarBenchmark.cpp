// The session list's controller over 500 sessions in 40 projects: a refill of the same shape with
// the layout pass that follows it, the shape comparison that chooses between refilling and
// rebuilding, and the rebuild after one new session. Needs a display (run under xvfb-run).

#include <benchmark/benchmark.h>

#include <vector>

#include "DisplayReady.h"
#include "SidebarFixture.h"

namespace lumvane {
namespace {

void refillOfTheSameShape(benchmark::State& state) {
    if (!displayReady(state))
        return;
    const SessionList list = listOf(projects());
    Shown shown(list);
    const long laidOutBefore = SidebarLine::laidOut();
    for (auto _ : state) {
        shown.sidebar.show(list);
        shown.layOut();
    }
    state.counters["linesLaidOutPerRefill"] =
        static_cast<double>(SidebarLine::laidOut() - laidOutBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(refillOfTheSameShape)->Unit(benchmark::kMillisecond);

// What every shown list costs before anything is drawn: its shape, against the one kept of the shown
// list.
void comparingShapes(benchmark::State& state) {
    const auto shown = SessionSidebar::shape(listOf(projects()));
    const SessionList again = listOf(projects());
    for (auto _ : state)
        benchmark::DoNotOptimize(SessionSidebar::shape(again) == shown);
}
BENCHMARK(comparingShapes)->Unit(benchmark::kMillisecond);

// Each turn adds the new session or takes it away again: every other line keeps its row view.
void rebuildAfterANewSession(benchmark::State& state) {
    if (!displayReady(state))
        return;
    const SessionList without = listOf(projects());
    const SessionList with = listOf(projects(1));
    Shown shown(without);
    bool adding = true;
    long madeRows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<const SidebarRowView*> before;
        for (const auto& group : shown.sidebar.drawn())
            before.insert(before.end(), group.rows.begin(), group.rows.end());
        for (const SidebarRowView* row : before)
            g_object_set_data(G_OBJECT(row->gobj()), "seen", GINT_TO_POINTER(1));
        state.ResumeTiming();
        shown.sidebar.show(adding ? with : without);
        shown.layOut();
        state.PauseTiming();
        for (const auto& group : shown.sidebar.drawn())
            for (const SidebarRowView* row : group.rows)
                if (g_object_get_data(G_OBJECT(row->gobj()), "seen") == nullptr)
                    ++madeRows;
        adding = !adding;
        state.ResumeTiming();
    }
    state.counters["rowViewsMadePerRebuild"] = static_cast<double>(madeRows) / static_cast<double>(state.iterations());
}
BENCHMARK(rebuildAfterANewSession)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lumvane
