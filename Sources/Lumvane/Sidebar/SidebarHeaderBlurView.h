#pragma once

#include <gdkmm/texture.h>

namespace lumvane {

// The band under the list's header. GTK has no variable blur of what lies behind a view, so the
// band always fades; the ramp keeps the shape such a blur would be masked with.
struct SidebarHeaderBlurView {
    SidebarHeaderBlurView() = delete;

    static constexpr bool isAvailable = false;

    // One pixel wide and max(ceiling of the height, 2) high: black from opaque at the top to
    // clear at the bottom through fixed stops.
    static Glib::RefPtr<Gdk::Texture> ramp(double height);
    // The ramp's opacity at a place from 0 (top) to 1 (bottom).
    static double alphaAt(double location);
};

} // namespace lumvane
