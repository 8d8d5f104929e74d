#pragma once

#include <functional>
#include <utility>

namespace lumvane {

// Adds a listener to an event that holds one callback: what was installed runs first, then `then`.
inline void chainAfter(std::function<void()>& event, std::function<void()> then) {
    event = [earlier = std::move(event), then = std::move(then)] {
        if (earlier)
            earlier();
        then();
    };
}

} // namespace lumvane
