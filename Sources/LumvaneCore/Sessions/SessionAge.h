#pragma once

#include <string>

namespace lumvane {

// The short text of a session's age in the sidebar: "42s", "5m", "3h", "2d".
struct SessionAge {
    // Whole units, truncated toward zero. A negative age or one that is not a number reads "0s";
    // an age beyond what a 64-bit count of days holds (infinity among them) reads as that count.
    static std::string format(double seconds);
};

} // namespace lumvane
