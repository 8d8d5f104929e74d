#include "Lumvane/SettingsWindow/WindowRedisplay.h"

#include <gtkmm/window.h>

namespace lumvane {

namespace {

// On the C side, so that widgets built in C (inside a VTE view, say) are reached without making
// wrappers for them.
void markTree(GtkWidget* widget) {
    gtk_widget_queue_draw(widget);
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child != nullptr;
         child = gtk_widget_get_next_sibling(child))
        markTree(child);
}

} // namespace

void WindowRedisplay::sweep() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (window->get_child() != nullptr)
            mark(*window); // its title bar draws with the palette too
}

void WindowRedisplay::mark(Gtk::Widget& widget) { markTree(widget.gobj()); }

} // namespace lumvane
