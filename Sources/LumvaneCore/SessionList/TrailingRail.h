#pragma once

namespace lumvane {

// The trailing column of a list row, in points: a lane for the row's key chord, and before it the
// age of a line or the count of a header, which end at the same place whether or not the row
// shows a chord, so ages and counts line up down the list.
struct TrailingRail {
    double inset = 0;   // the row's trailing inset
    double lane = 0;    // the chord's lane
    double spacing = 0; // between the lane and what stands before it

    double laneWidth(bool /*hasChord*/) const { return lane; }
    double ageEdge() const { return inset + lane + spacing; }
    double countEdge() const { return ageEdge(); }

    friend bool operator==(const TrailingRail&, const TrailingRail&) = default;
};

} // namespace lumvane
