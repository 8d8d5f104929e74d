#pragma once

#include <optional>

#include "LumvaneCore/SessionList/TrailingRail.h"
#include "LumvaneCore/State/InterfaceScale.h"

namespace lumvane {

// The session list's controller. For now it holds what every line of the list reads alike: the
// trailing rail and the measures of names, each measured once per interface size.
class SessionSidebar {
public:
    struct NameMeasures {
        double body = 0;     // average letter of the system font at 13
        double heading = 0;  // average letter of the semibold system font at 11
        double ageLane = 0;  // "999d" in the system font at 11
        friend bool operator==(const NameMeasures&, const NameMeasures&) = default;
    };

    // At the current interface size.
    static TrailingRail rail();
    static NameMeasures nameMeasures();

private:
    struct MeasuredRail {
        InterfaceScale scale;
        TrailingRail rail;
    };
    struct MeasuredNames {
        InterfaceScale scale;
        NameMeasures measures;
    };
    static std::optional<MeasuredRail> measuredRail_;
    static std::optional<MeasuredNames> measuredNames_;
};

} // namespace lumvane
