#pragma once

#include <cstddef>

namespace lumvane {

// What the running sessions amount to, counted over one read of the process table.
struct SessionCensus {
    // What quitting would end.
    struct QuitLoss {
        std::size_t running = 0; // running sessions that quitting would end
        std::size_t working = 0; // of those, the ones whose state is working
        std::size_t waiting = 0; // of those, the ones waiting with a blocked attention

        static constexpr QuitLoss none() { return {}; }

        friend bool operator==(const QuitLoss&, const QuitLoss&) = default;
    };
};

} // namespace lumvane
