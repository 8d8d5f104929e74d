/*
 * Samples a piecewise linear opacity curve once per row to make a one-pixel-wide fade texture.
 */
#include "Lumvane/Sidebar/SidebarHeaderBlurView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <gdkmm/memorytexture.h>
#include <glibmm/bytes.h>

namespace lumvane {

namespace {

struct Stop {
    double location;
    double alpha;
};
// Locations must rise strictly from 0 to 1: the search takes the first stop at or past the place
// and divides by the gap before it.
constexpr std::array<Stop, 5> stops{{{0.0, 1.0}, {0.25, 0.56}, {0.5, 0.25}, {0.75, 0.06}, {1.0, 0.0}}};

} // namespace

double SidebarHeaderBlurView::alphaAt(double location) {
    location = std::clamp(location, 0.0, 1.0);
    for (std::size_t index = 1; index < stops.size(); ++index)
        if (location <= stops[index].location) {
            const Stop& from = stops[index - 1];
            const Stop& to = stops[index];
            // At 0.125, halfway between the first two stops, this gives 1 - 0.44 * 0.5 = 0.78.
            return from.alpha + (to.alpha - from.alpha) * (location - from.location) / (to.location - from.location);
        }
    return stops.back().alpha;
}

Glib::RefPtr<Gdk::Texture> SidebarHeaderBlurView::ramp(double height) {
    // At least two rows, or the division by `rows - 1` below would be by zero.
    const int rows = std::max(static_cast<int>(std::ceil(height)), 2);
    // Premultiplied black: only the alpha byte is not zero.
    std::vector<guint8> pixels(static_cast<std::size_t>(rows) * 4, 0);
    for (int row = 0; row < rows; ++row)
        pixels[static_cast<std::size_t>(row) * 4 + 3] =
            static_cast<guint8>(std::lround(alphaAt(static_cast<double>(row) / (rows - 1)) * 255));
    // The bytes hold their own copy of the pixels, so the vector may go; the 4 below is the length
    // of a one-pixel row.
    const auto bytes = Glib::Bytes::create(pixels.data(), pixels.size());
    return Gdk::MemoryTexture::create(1, rows, Gdk::MemoryTexture::Format::B8G8R8A8_PREMULTIPLIED, bytes, 4);
}

} // namespace lumvane
