// One layout pass of the pane container while a new size is held: the terminal keeps its size.
// Needs a display (run under xvfb-run).

#include <benchmark/benchmark.h>

#include <stdexcept>

#include <gtk/gtk.h>
#include <gtkmm/init.h>
#include <gtkmm/window.h>

#include "Lumvane/Engine/TerminalView.h"
#include "Lumvane/Windows/PaneContainer.h"

namespace lumvane {
namespace {

void heldLayoutPass(benchmark::State& state) {
    if (!gtk_init_check()) {
        state.SkipWithError("no display");
        return;
    }
    Gtk::init_gtkmm_internals();
    Gtk::Window window;
    window.set_default_size(900, 560);
    PaneContainer container(Keymap::standard(), false);
    TerminalView view;
    window.set_child(container);
    window.present();
    while (container.get_width() == 0)
        g_main_context_iteration(nullptr, TRUE);
    container.install(view);
    container.size_allocate(Gtk::Allocation(0, 0, 900, 560), -1);
    const int columns = view.columns();
    int grids = 0;
    view.onSizeChanged = [&](int, int) { ++grids; };

    int width = 880;
    for (auto _ : state) {
        width = width == 880 ? 870 : 880;
        container.size_allocate(Gtk::Allocation(0, 0, width, 540), -1);
    }
    if (grids != 0 || view.columns() != columns)
        state.SkipWithError("the terminal was resized while its size was held");
    state.counters["terminalResizes"] = grids;
}
BENCHMARK(heldLayoutPass)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace lumvane
