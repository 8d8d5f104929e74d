// One frame of the floating list's slide in a real main window over 500 sessions: the panel's new
// place, the window buttons carried with it, the panes told what it covers, and the overlay laid
// out again with the list inside. Needs a display (run under xvfb-run).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include <gtkmm/settings.h>

#include "Lumvane/Windows/WindowBackdrop.h"
#include "RunningMainWindow.h"

namespace lumvane {
namespace {

using namespace lumvane::benchmarks;

void floatTravelTick(benchmark::State& state) {
    if (!startGtk(state))
        return;
    Home home(500);
    Launched launched;
    launched.launch();
    Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
    SidebarFloatHost& host = launched.window->split().floatHost();
    auto& overlay = WindowBackdrop::of(launched.window.get())->overlay();
    const int width = overlay.get_width(), height = overlay.get_height();
    // The keyboard asks for the list, which starts its slide in.
    if (!host.revealForKeyboard()) {
        state.SkipWithError("the list did not come in");
        return;
    }
    std::int64_t now = 0;
    constexpr std::int64_t frame = 1'000'000 / 120;
    host.travelled(now);
    for (auto _ : state) {
        now += frame;
        if (!host.travelled(now)) {
            state.PauseTiming();
            // Landed: out and in again, so that every measured frame moves the panel.
            now = 0;
            host.columnIs(true);
            static_cast<void>(host.revealForKeyboard());
            host.travelled(now);
            state.ResumeTiming();
            continue;
        }
        overlay.size_allocate(Gtk::Allocation(0, 0, width, height), -1);
    }
}
BENCHMARK(floatTravelTick)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace lumvane
