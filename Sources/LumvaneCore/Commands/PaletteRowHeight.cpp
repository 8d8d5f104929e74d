/*
 * Both row kinds share one padding rule, which never goes below zero for a tall title.
 */
#include "LumvaneCore/Commands/PaletteRowHeight.h"

#include <algorithm>
#include <cmath>

namespace lumvane {

double PaletteRowHeight::padding(double row, double title) { return std::max(0.0, (row - title) / 2); }

double PaletteRowHeight::withDetail(double row, double title, double gap, double detail) {
    const double around = padding(row, title);
    // Row 30, title 16, gap 2 and detail 12 give 7 + 16 + 2 + 12 + 7 = 44.
    return std::ceil(around + title + gap + detail + around);
}

} // namespace lumvane
