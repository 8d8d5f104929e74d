#pragma once

namespace lumvane {

// A place in points. Which way y grows is the convention of the code that uses it; the pane
// layout has y growing downward.
struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

} // namespace lumvane
