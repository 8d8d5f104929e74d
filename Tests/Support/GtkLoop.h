#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/init.h>

namespace lumvane::testing {

// GTK and its C++ side, once per test program.
inline void startGtk() {
    gtk_init();
    Gtk::init_gtkmm_internals();
}

// Turns the main loop until the condition holds; false when it did not within the limit.
inline bool spinUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (!g_main_context_iteration(nullptr, FALSE))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Turns the main loop for a while, for checks that something does not happen.
inline void spinFor(std::chrono::milliseconds span) {
    spinUntil([] { return false; }, span);
}

} // namespace lumvane::testing
