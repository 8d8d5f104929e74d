#pragma once

// Where a colour shows on the X screen, read as a person would see it: on a display without a
// compositor the root window holds what every mapped window shows. The benchmarks' probes use it
// to tell when a frame with their marker colour has reached the screen.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <optional>

namespace lumvane::probes {

struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline ScreenArea wholeScreen(Display* display) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display, DefaultRootWindow(display), &attributes);
    return {0, 0, attributes.width, attributes.height};
}

// Whether each of the pixel's channels lies within `tolerance` of the colour's (both RRGGBB): what
// the emulator draws as lines (an underline) may come out a shade off the colour asked for.
inline bool near(unsigned long pixel, unsigned long colour, unsigned long tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const long a = static_cast<long>((pixel >> shift) & 0xff), b = static_cast<long>((colour >> shift) & 0xff);
        if (static_cast<unsigned long>(a > b ? a - b : b - a) > tolerance)
            return false;
    }
    return true;
}

// One read of `area`: the smallest area holding every pixel of `colour` (RRGGBB, each channel within
// `tolerance`) in it, or none. `step` skips columns, for markers wider than it.
inline std::optional<ScreenArea> findColour(Display* display, const ScreenArea& area, unsigned long colour,
                                            int step = 1, unsigned long tolerance = 0) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return std::nullopt;
    int left = area.width, top = area.height, right = -1, bottom = -1;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; x += step)
            if (near(XGetPixel(image, x, y), colour, tolerance)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    XDestroyImage(image);
    if (right < 0)
        return std::nullopt;
    return ScreenArea{area.x + left, area.y + top, right - left + 1, bottom - top + 1};
}

} // namespace lumvane::probes
