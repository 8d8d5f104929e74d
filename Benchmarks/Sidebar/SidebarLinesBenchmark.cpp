// 500 list lines laid out at a new width, and one beat of the working marks over them. Needs a
// display (run under xvfb-run).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <gtk/gtk.h>
#include <gtkmm/box.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

#include "Lumvane/Sidebar/SidebarRowView.h"
#include "Lumvane/Sidebar/TextRuler.h"
#include "DisplayReady.h"

namespace lumvane {
namespace {

constexpr int lineCount = 500;

// 500 row views in a shown window, with the reading each was given kept at the same index. Every
// third line joins two rows, which makes 167 of them, and every tenth is working, which makes 50.
struct List {
    Gtk::Window window;
    Gtk::Box box{Gtk::Orientation::VERTICAL};
    std::vector<std::unique_ptr<SidebarRowView>> rows;
    std::vector<LineReading> readings;

    List() {
        for (int made = 0; made < lineCount; ++made) {
            SessionList::Line line;
            SessionList::Row row;
            row.id = Uuid::random();
            row.title = "session " + std::to_string(made);
            line.rows = {row};
            if (made % 3 == 0) {
                SessionList::Row second = row;
                // The copy needs its own id because the states below are keyed by id.
                second.id = Uuid::random();
                second.title = "joined " + std::to_string(made);
                line.rows.push_back(second);
            }
            rows.push_back(std::make_unique<SidebarRowView>(line));
            const SessionState state = made % 10 == 0 ? SessionState::working : SessionState::idle;
            std::unordered_map<Uuid, SessionState> states;
            for (const auto& each : line.rows)
                states[each.id] = state;
            readings.emplace_back(line, states, [](const Uuid&) { return std::nullopt; });
            rows.back()->state(readings.back(), 0);
            rows.back()->setAge("3m");
            box.append(*rows.back());
        }
        window.set_child(box);
        window.set_default_size(298, 600);
        window.present();
        // The last row having a width means the box has been laid out, so timing starts on placed
        // rows.
        while (rows.back()->get_width() == 0)
            g_main_context_iteration(nullptr, TRUE);
    }
};

void layoutAtANewWidth(benchmark::State& state) {
    if (!displayReady(state))
        return;
    List list;
    // Read after the list is built, so texts measured while building stay out; the counter is the
    // total for the run, not per pass.
    const long measuredBefore = TextRuler::shared().measured();
    int width = 298;
    for (auto _ : state) {
        // Alternates 297 and 298 so that no pass repeats the size before it, which GTK could pass
        // over without laying the row out.
        width = width == 298 ? 297 : 298;
        for (auto& row : list.rows)
            row->size_allocate(Gtk::Allocation(0, 0, width, 26), -1);
    }
    state.counters["textsMeasured"] = static_cast<double>(TextRuler::shared().measured() - measuredBefore);
}
BENCHMARK(layoutAtANewWidth)->Unit(benchmark::kMillisecond);

void aBeatOfTheMarks(benchmark::State& state) {
    if (!displayReady(state))
        return;
    List list;
    // The counts are running totals, so the redraws from building the list are subtracted at the
    // end.
    long redrawsBefore = 0;
    for (const auto& row : list.rows)
        redrawsBefore += row->mark().redraws();
    int phase = 0;
    for (auto _ : state) {
        // Runs 1, 2, 3, 4, 5, 0: the first beat already differs from the phase 0 given at
        // building, and since the readings stay the same, only the phase changes.
        phase = (phase + 1) % 6;
        for (std::size_t at = 0; at < list.rows.size(); ++at)
            list.rows[at]->state(list.readings[at], phase);
    }
    long redraws = 0;
    for (const auto& row : list.rows)
        redraws += row->mark().redraws();
    state.counters["markRedrawsPerBeat"] = static_cast<double>(redraws - redrawsBefore) / state.iterations();
}
BENCHMARK(aBeatOfTheMarks)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace lumvane
