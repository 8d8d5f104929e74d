#pragma once

namespace lumvane {

// The heights of the palette's rows from the heights of their texts.
struct PaletteRowHeight {
    // The space above and below a one-line title centred in a row of the given height.
    static double padding(double row, double title);
    // A row with a detail line under its title keeps the one-line row's padding above and below,
    // rounded up to a whole point.
    static double withDetail(double row, double title, double gap, double detail);
};

} // namespace lumvane
