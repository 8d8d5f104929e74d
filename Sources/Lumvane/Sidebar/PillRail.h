#pragma once

#include <gtkmm/widget.h>

#include "LumvaneCore/Foundation/Rect.h"

namespace lumvane {

// The trailing edge a list line places its glyphs against: the trailing edge of its column pill,
// kept as an offset from the line's own trailing edge so that it is rewritten only when it moves.
struct PillRail {
    double end = 0; // the pill's trailing edge minus the line's, never positive

    // Follows the pill; true when the edge moved.
    bool follow(Rect pill, Rect bounds);
    double trailing(Rect bounds) const { return bounds.maxX() + end; }
};

// The style class of the container that floats the list over the panes: lines inside it keep a
// margin at their trailing edge too.
inline constexpr const char* floatingListClass = "floating-list";

// Whether the view stands in the container that floats the list over the panes.
bool isInTheFloatingList(const Gtk::Widget& view);

// The rounded pill of a list line inside its bounds: 8 in from the leading edge, 1 from top and
// bottom, and 8 from the trailing edge while the list floats. None of these is scaled.
Rect columnPill(Rect bounds, bool floating);
Rect columnPill(const Gtk::Widget& view);

} // namespace lumvane
