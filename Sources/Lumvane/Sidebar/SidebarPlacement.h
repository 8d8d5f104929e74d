#pragma once

#include <cstddef>
#include <vector>

#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/State/InterfaceScale.h"

namespace lumvane {

// Where the list's groups stand in its column, y growing downward: 6 above the first header, 6
// between groups, a 26-point header over a body of 26-point lines, no margin after the last. A
// body shows as much of its sheet as the group is open; a shutting group's lines slide up under
// its header inside the body.
struct SidebarPlacement {
    struct Group {
        std::size_t lines = 0;
        double closure = 0; // 0 open, 1 shut
    };
    struct Frames {
        Rect header; // in the column
        Rect body;   // in the column
        Rect sheet;  // in the body
    };

    std::vector<Frames> groups;
    double height = 0;

    SidebarPlacement(const std::vector<Group>& groups, double width, InterfaceScale scale);

    // The line at `index` inside its sheet.
    static Rect line(std::size_t index, double width, InterfaceScale scale);
};

} // namespace lumvane
