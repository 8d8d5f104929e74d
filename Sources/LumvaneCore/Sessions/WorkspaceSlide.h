#pragma once

#include <array>

namespace lumvane {

// The sideways slide of the session list when the current workspace changes.
struct WorkspaceSlide {
    // The side the new workspace's list comes in from: leading when it stands before the old one
    // in the list, trailing when after it.
    enum class Arriving { leading, trailing };
    static constexpr std::array allArrivings{Arriving::leading, Arriving::trailing};
};

} // namespace lumvane
