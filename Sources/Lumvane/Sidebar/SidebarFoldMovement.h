#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Lumvane/Sidebar/SidebarTicker.h"

namespace lumvane {

// The folding and unfolding of the list's groups: how far each group is shut (its closure, 0 open
// and 1 shut) moves towards a target over 0.18 s, eased in and out, one step per frame; every step
// has the groups placed again. A new target during a movement starts again from wherever the
// groups stand, so a group toggled twice turns back instead of jumping. Main thread only.
class SidebarFoldMovement {
public:
    // Per drawn group key (the project's UUID text).
    using Closure = std::unordered_map<std::string, double>;
    static constexpr double seconds = 0.18;

    // The symmetric quadratic ease of the progress: 0 up to its start, 1 from its end on.
    static double eased(double progress);

    // Moves `closure`, which its owner keeps and reads; `placed` lays the groups out from it.
    SidebarFoldMovement(Closure& closure, Gtk::Widget& ticksOn, std::function<MotionClock::time_point()> now,
                        std::function<void()> placed);

    // Starts, or starts again, towards the target. Where no frame can come the groups stand at
    // the target at once.
    void move(Closure target);
    // One frame of the movement.
    void step();
    // The movement forgotten where it stands, with what waited for its end.
    void stop();
    bool isMoving() const { return movement_.has_value(); }
    // Runs once the groups stand at the target: at once when nothing moves.
    void whenLanded(std::function<void()> landed);

private:
    struct Movement {
        MotionClock::time_point started;
        Closure from;
        Closure to;
    };
    void land();

    Closure& closure_;
    std::function<MotionClock::time_point()> now_;
    std::function<void()> placed_;
    std::optional<Movement> movement_;
    std::vector<std::function<void()>> landing_;
    SidebarTicker ticker_;
};

} // namespace lumvane
