#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include <glib.h>

namespace lumvane::testing {

// Runs the GLib main loop until `done` answers true; whether it did within `limit`.
inline bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        if (!g_main_context_iteration(nullptr, FALSE))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs the main loop for a while, for what must not happen.
inline void spinFor(std::chrono::milliseconds span) {
    spinUntil([] { return false; }, span);
}

} // namespace lumvane::testing
