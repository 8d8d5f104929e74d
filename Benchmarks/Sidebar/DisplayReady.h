#pragma once

#include <benchmark/benchmark.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>

namespace lumvane {

// GTK on the display, or the benchmark skipped with the reason.
inline bool displayReady(benchmark::State& state) {
    if (gtk_init_check()) {
        Gtk::init_gtkmm_internals();
        return true;
    }
    state.SkipWithError("no display");
    return false;
}

} // namespace lumvane
