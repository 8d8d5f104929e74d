// Watches the X screen while the program in front blinks a block of the marker colour at a steady
// pace, and times each change of the block as it reaches the screen: the gaps between changes are
// the pace plus whatever held the frames that show it. The block is looked for on the whole
// screen first, then only where it showed.
//
//   FrameGapProbe RRGGBB seconds
//   prints one line of milliseconds per gap between two changes seen, or exits 1 when the block
//   does not show within 5 s

#include "ScreenColour.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using lumvane::probes::ScreenArea;

std::optional<ScreenArea> awaitColour(Display* display, const ScreenArea& area, unsigned long colour) {
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
        if (auto found = lumvane::probes::findColour(display, area, colour))
            return found;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RRGGBB seconds\n", argv[0]);
        return 2;
    }
    const unsigned long colour = std::strtoul(argv[1], nullptr, 16);
    const auto watched = std::chrono::duration<double>(std::atof(argv[2]));
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    const auto block = awaitColour(display, lumvane::probes::wholeScreen(display), colour);
    if (!block) {
        std::fprintf(stderr, "the block never showed\n");
        return 1;
    }
    // The first change starts the first gap: the block was found at some point of its own.
    bool shown = true;
    std::optional<Clock::time_point> changed;
    for (const auto end = Clock::now() + watched; Clock::now() < end;) {
        if (lumvane::probes::findColour(display, *block, colour).has_value() != shown) {
            const auto now = Clock::now();
            if (changed)
                std::printf("%.2f\n", std::chrono::duration<double, std::milli>(now - *changed).count());
            shown = !shown;
            changed = now;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    XCloseDisplay(display);
    return 0;
}
