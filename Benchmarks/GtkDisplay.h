#pragma once

#include <benchmark/benchmark.h>

#include <gtk/gtk.h>
#include <gtkmm/init.h>

namespace lumvane {

// GTK and its C++ side started once per benchmark program; a benchmark without a display is
// skipped with a word saying so.
inline bool started(benchmark::State& state) {
    static const bool display = [] {
        if (!gtk_init_check())
            return false;
        Gtk::init_gtkmm_internals();
        return true;
    }();
    if (!display)
        state.SkipWithError("no display");
    return display;
}

} // namespace lumvane
