#pragma once

#include <cstdlib>
#include <string>

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>
#include <gtkmm/window.h>

#include "LumvaneCore/Foundation/Size.h"
#include "Support/ScreenPointer.h"
#include "Support/WidgetTree.h"

// Last: Xlib's macros would break the C++ headers.
#include <gdk/x11/gdkx.h>

namespace lumvane::testing {

// The size of the display's one screen, which a window in full screen covers.
inline Size screenSize() {
    const auto monitors = Gdk::Display::get_default()->get_monitors();
    const auto monitor = std::dynamic_pointer_cast<Gdk::Monitor>(monitors->get_object(0));
    Gdk::Rectangle area;
    monitor->get_geometry(area);
    return {static_cast<double>(area.get_width()), static_cast<double>(area.get_height())};
}

// The X window of a shown window, as xdotool names it.
inline std::string xWindow(Gtk::Window& window) {
    return std::to_string(gdk_x11_surface_get_xid(gtk_native_get_surface(GTK_NATIVE(window.gobj()))));
}

// Puts the real pointer at a point of the window wherever the window manager placed it.
inline void pointAt(Gtk::Window& window, double x, double y) {
    double shiftX = 0, shiftY = 0;
    gtk_native_get_surface_transform(GTK_NATIVE(window.gobj()), &shiftX, &shiftY);
    xdotool("mousemove --window " + xWindow(window) + " " + std::to_string(static_cast<int>(x + shiftX)) + " " +
            std::to_string(static_cast<int>(y + shiftY)));
}

// Moves the window's frame on the screen, which only the window manager may do.
inline void moveWindow(Gtk::Window& window, int x, int y) {
    xdotool("windowmove " + xWindow(window) + " " + std::to_string(x) + " " + std::to_string(y));
}

// A picture of the display into the folder LUMVANE_SCREENSHOTS names, when it names one.
inline void displayShot(const std::string& name) {
    if (const char* folder = std::getenv("LUMVANE_SCREENSHOTS"))
        screenshot(std::string(folder) + "/" + name + ".png");
}

} // namespace lumvane::testing
