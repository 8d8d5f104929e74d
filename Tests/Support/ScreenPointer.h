#pragma once

#include <string>

#include <glibmm/spawn.h>
#include <gtk/gtk.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

namespace lumvane::testing {

// Runs xdotool with the arguments, for keys and clicks of the real pointer on the display.
inline void xdotool(const std::string& arguments) { Glib::spawn_command_line_sync("xdotool " + arguments); }

// A point of a view in its window, on the screen, as xdotool's "mousemove" takes it.
inline std::string onScreen(Gtk::Window& window, Gtk::Widget& view, double x, double y) {
    double windowX = 0, windowY = 0, shiftX = 0, shiftY = 0;
    view.translate_coordinates(window, x, y, windowX, windowY);
    gtk_native_get_surface_transform(GTK_NATIVE(window.gobj()), &shiftX, &shiftY);
    return std::to_string(static_cast<int>(windowX + shiftX)) + " " + std::to_string(static_cast<int>(windowY + shiftY));
}

} // namespace lumvane::testing
