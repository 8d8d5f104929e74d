#pragma once

#include <array>

namespace lumvane {

// The sideways slide of the session list when the current workspace changes: the session list
// steps it on its animation timer, shifting the arriving list and fading the leaving one, and ends
// it once the progress (time gone over the slide's length) reaches 1.
struct WorkspaceSlide {
    // The side the new workspace's list comes in from: leading when it stands before the old one
    // in the list, trailing when after it.
    enum class Arriving { leading, trailing };
    static constexpr std::array allArrivings{Arriving::leading, Arriving::trailing};

    // How far the lists travel, in points, and how long the slide lasts, in seconds.
    static constexpr double travel = 32.0;
    static constexpr double length = 0.14;

    // No slide at all with reduced motion (GTK's animations switched off).
    static double duration(bool reduceMotion);
    // Ease-out cubic of the progress; a progress below 0, or not a number, counts as 0, above 1 as 1.
    static double eased(double progress);
    // The arriving list starts `travel` off toward the side it comes from and settles at 0.
    static double strip(double progress, Arriving arriving);
    // The offset the leaving list moves toward: the other way.
    static double departure(Arriving arriving);
    // The leaving list's opacity, from 1 down to 0.
    static double leaving(double progress);
};

} // namespace lumvane
