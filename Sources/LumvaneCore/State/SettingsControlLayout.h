#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "LumvaneCore/Foundation/Point.h"
#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/Foundation/Size.h"
#include "LumvaneCore/State/InterfaceScale.h"
#include "LumvaneCore/State/SettingsWalk.h"
#include "LumvaneCore/State/TerminalTextSize.h"

namespace lumvane {

// Where the settings window's drawn controls put their parts and what a press at a point asks for,
// at one interface size. Coordinates are the control's own, y growing downward. The margins round a
// control, the pill's inset and the corner radii stay the same at every size; the rest is given at
// 100 % and scaled.
struct SettingsControlLayout {
    // Fixed lengths.
    static constexpr double margin = 4;
    static constexpr double pillInset = 8;
    static constexpr double pillRadius = 6;
    static constexpr double wellRadius = 7;
    // Outlines are stroked this far inside their shape, so a one-point line stays within it.
    static constexpr double strokeInset = 0.5;

    InterfaceScale scale;

    double scaled(double length) const { return scale.scaled(length); }

    // A press position as the toolkit delivers it, in single-precision floats, a few millionths
    // off the pixel the pointer is on (64 arrives as 63.999996): held to the nearest 1/256 point,
    // so a press on an edge shared by two parts lands on the one the edge belongs to.
    static double pressed(double coordinate) { return std::round(coordinate * 256) / 256; }

    // The section list: one row per section, the pill on the shown one.
    Size sectionListSize() const;
    double sectionRowHeight() const { return scaled(26); }
    Rect sectionRow(std::size_t index, double width) const;
    Rect pill(SettingsWalk::Section section, double width) const;
    // Where a section's title starts across the row.
    double sectionTitleX() const { return pillInset + scaled(10); }
    // The section whose row holds the height `y`; none below the last row or above the first.
    std::optional<SettingsWalk::Section> sectionAt(double y) const;

    // The text-size stepper: a minus well, the size, a plus well.
    Size stepperSize() const;
    Rect minusWell() const;
    Rect plusWell(double width) const;
    // The sizes a press at the point reports, minus well first; every report is held to the sizes
    // a terminal can take, so at a limit the shown size is reported again.
    std::vector<TerminalTextSize> stepperReports(Point point, TerminalTextSize shown, double width) const;
    static std::string sizeText(TerminalTextSize size); // "13 pt"

    // The interface-scale control: one cell per step inside its margin. Cell edges are rounded to
    // whole points, halves away from zero, so neighbours share an edge and the cells cover the inside.
    double controlHeight() const { return scaled(26) + 2 * margin; }
    static Rect scaleCell(std::size_t index, Rect bounds);
    // The step whose cell holds the point (on a shared edge, the right-hand one); none in the margin.
    static std::optional<InterfaceScale> scaleAt(Point point, Rect bounds);
    // The chosen cell's highlight.
    Rect chosenCell(Rect cell) const { return cell.insetBy(scaled(2)).insetBy(strokeInset); }

    // A button fits its title (measured in the system font at scaled 13 points).
    Size buttonSize(double titleWidth) const;
    // A switch shows the system switch at its natural size, scaled, inside the margin.
    Size switchSize(Size natural) const;
};

} // namespace lumvane
