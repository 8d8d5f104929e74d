// One frame of the fold movement over 500 lines in 40 projects, every group moving at once: from
// the clock read through the groups placed again to the column's layout pass. Needs a display (run
// under xvfb-run).

#include <benchmark/benchmark.h>

#include <chrono>

#include "DisplayReady.h"
#include "SidebarFixture.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;

// The frames stay inside the movement's 0.18 s, each at another moment, so every group moves on
// every tick and none lands.
MotionClock::time_point moment(MotionClock::time_point start, int frame) {
    return start + 20ms + std::chrono::milliseconds(frame % 140);
}

void foldTick(benchmark::State& state) {
    if (!displayReady(state))
        return;
    const SessionList list = listOf(projects());
    const auto start = MotionClock::now();
    auto now = start;
    SessionSidebar::Inputs inputs;
    inputs.motionNow = [&now] { return now; };
    Shown shown(list, std::move(inputs));
    for (const auto& group : list.groups)
        shown.sidebar.toggleProject(group.id);
    int frame = 0;
    for (auto _ : state) {
        now = moment(start, frame++);
        shown.sidebar.folding().step();
        shown.layOut();
    }
    if (!shown.sidebar.folding().isMoving())
        state.SkipWithError("the movement landed");
    state.counters["lines"] = static_cast<double>(sessionsOf(list).size());
}
BENCHMARK(foldTick)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace lumvane
