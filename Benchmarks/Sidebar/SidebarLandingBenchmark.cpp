// What the session list's lane answers one move of a drag over 500 sessions in 40 projects: the
// carried line or header read from what the drag loaded, the groups and lines read from the
// column's placement, the band of the line under the pointer, the owner's consent, and the
// insertion line or join ring placed to show it. Needs a display (run under xvfb-run).

#include <benchmark/benchmark.h>

#include <gtkmm/adjustment.h>

#include "DisplayReady.h"
#include "SidebarFixture.h"
#include "Support/DragValues.h"

namespace lumvane {
namespace {

// The list scrolled to a group far down, so that each move walks the groups above it; the point
// is `intoTheBody` below the top of that group's lines, in the lane.
void answering(benchmark::State& state, const SidebarDragging::Carried& carried, double intoTheBody) {
    if (!displayReady(state))
        return;
    Shown shown(listOf(projects()));
    SessionSidebar& sidebar = shown.sidebar;
    sidebar.wouldTakeDrop = [](const SidebarDrop&) { return true; };
    const auto frames = sidebar.placed().groups.at(36);
    sidebar.scroll().get_vadjustment()->set_value(frames.header.y);
    Shown::settle();
    double x = 0, y = 0;
    sidebar.column().translate_coordinates(sidebar.lane(), 40, frames.body.y + intoTheBody, x, y);
    const Glib::ValueBase value = testing::carriedValue(carried);
    long moved = 0;
    for (auto _ : state)
        moved += sidebar.lane().answer(value.gobj(), {x, y}) == Gdk::DragAction::MOVE;
    if (moved != static_cast<long>(state.iterations()))
        state.SkipWithError("a move was refused");
}

const SidebarDragging::Carried firstSession = SidebarDragging::Carried::session(fixedIDs(projectCount + 1)[projectCount]);

// The middle of the sixth line: a join, shown by the ring.
void aLineCarriedOntoAnotherLine(benchmark::State& state) { answering(state, firstSession, 13 + 26 * 5); }
BENCHMARK(aLineCarriedOntoAnotherLine)->Unit(benchmark::kMicrosecond);

// The top edge of the sixth line: the gap above it, shown by the line.
void aLineCarriedIntoAGap(benchmark::State& state) { answering(state, firstSession, 2 + 26 * 5); }
BENCHMARK(aLineCarriedIntoAGap)->Unit(benchmark::kMicrosecond);

void aProjectCarriedAmongTheGroups(benchmark::State& state) {
    answering(state, SidebarDragging::Carried::project(fixedIDs(1)[0]), 10);
}
BENCHMARK(aProjectCarriedAmongTheGroups)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace lumvane
