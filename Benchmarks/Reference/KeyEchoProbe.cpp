// Types a key into the window that has the keyboard and watches the X screen until the key's echo
// shows, as a person would see it: the shell in front draws what is typed in the marker colour
// (its prompt leaves that colour on), and the time runs from the key press to the first frame on
// the screen that holds a pixel of it. After each echo the line is emptied (Ctrl+U) and the marker
// has to leave the screen before the next key. The first echo is looked for on the whole screen
// and is not counted; the others are looked for where it showed.
//
//   KeyEchoProbe RRGGBB count
//   prints one line of milliseconds per echo, or exits 1 when an echo or its erasure does not
//   show within 5 s

#include "ScreenColour.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using lumvane::probes::ScreenArea;

constexpr auto patience = std::chrono::seconds(5);
// The emulator draws an underline a shade off the colour its program asked for.
constexpr unsigned long tolerance = 16;

void tap(Display* display, KeySym key, std::optional<KeySym> held = std::nullopt) {
    if (held)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, *held), True, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), True, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), False, 0);
    if (held)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, *held), False, 0);
    XSync(display, False);
}

// Polls `area` until the colour shows there (or, with `shown` false, until it has gone).
std::optional<ScreenArea> awaitColour(Display* display, const ScreenArea& area, unsigned long colour, bool shown) {
    const auto end = Clock::now() + patience;
    for (;;) {
        auto found = lumvane::probes::findColour(display, area, colour, 1, tolerance);
        if (found.has_value() == shown)
            return shown ? found : ScreenArea{};
        if (Clock::now() > end)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

ScreenArea widened(const ScreenArea& area, int by) {
    return {area.x - by, area.y - by, area.width + 2 * by, area.height + 2 * by};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s RRGGBB count\n", argv[0]);
        return 2;
    }
    const unsigned long colour = std::strtoul(argv[1], nullptr, 16);
    const int count = std::atoi(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (display == nullptr || !XTestQueryExtension(display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "no display with the XTEST extension\n");
        return 2;
    }
    const auto screen = lumvane::probes::wholeScreen(display);
    const auto clear = [&](const ScreenArea& area) {
        tap(display, XK_u, XK_Control_L);
        return awaitColour(display, area, colour, false).has_value();
    };
    std::optional<ScreenArea> echo;
    if (clear(screen)) {
        tap(display, XK_x);
        echo = awaitColour(display, screen, colour, true);
    }
    if (!echo || !clear(screen)) {
        std::fprintf(stderr, "the first echo never showed, or never went\n");
        return 1;
    }
    const ScreenArea where = widened(*echo, 4);
    // Keys come at uneven gaps, so that they fall at every point between two frames.
    unsigned gap = 12345;
    for (int key = 0; key < count; ++key) {
        gap = gap * 1103515245u + 12345u;
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + (gap >> 16) % 40));
        const auto pressed = Clock::now();
        tap(display, XK_x);
        if (!awaitColour(display, where, colour, true)) {
            std::fprintf(stderr, "echo %d never showed\n", key + 1);
            return 1;
        }
        std::printf("%.2f\n", std::chrono::duration<double, std::milli>(Clock::now() - pressed).count());
        std::fflush(stdout);
        if (!clear(where)) {
            std::fprintf(stderr, "echo %d never went\n", key + 1);
            return 1;
        }
    }
    XCloseDisplay(display);
    return 0;
}
