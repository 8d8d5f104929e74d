#pragma once

#include <benchmark/benchmark.h>

#include <gtk/gtk.h>
#include <gtkmm/init.h>

namespace lumvane {

// GTK on the display the benchmark runs under (xvfb-run gives one); without a display the
// benchmark is skipped with a reason.
inline bool displayReady(benchmark::State& state) {
    if (gtk_init_check()) {
        Gtk::init_gtkmm_internals();
        return true;
    }
    state.SkipWithError("no display");
    return false;
}

} // namespace lumvane
