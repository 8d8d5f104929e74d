#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <gtkmm/widget.h>

#include "LumvaneCore/Foundation/Rect.h"

namespace lumvane::testing {

// Every widget below (and including) the given one, depth first, as the C side lists them.
inline void eachWidget(GtkWidget* widget, const std::function<void(GtkWidget*)>& visit) {
    visit(widget);
    for (GtkWidget* child = gtk_widget_get_first_child(widget); child != nullptr;
         child = gtk_widget_get_next_sibling(child))
        eachWidget(child, visit);
}

// The widgets of a C++ type below the given one.
template <typename T>
std::vector<T*> widgetsOfType(Gtk::Widget& root) {
    std::vector<T*> found;
    eachWidget(root.gobj(), [&](GtkWidget* widget) {
        if (auto* typed = dynamic_cast<T*>(Glib::ObjectBase::_get_current_wrapper(G_OBJECT(widget))))
            found.push_back(typed);
    });
    return found;
}

// A widget's rectangle in an ancestor's coordinates; empty when it has none there.
inline Rect boundsIn(const Gtk::Widget& widget, const Gtk::Widget& ancestor) {
    graphene_rect_t bounds;
    if (!gtk_widget_compute_bounds(const_cast<GtkWidget*>(widget.gobj()), const_cast<GtkWidget*>(ancestor.gobj()),
                                   &bounds))
        return {};
    return {bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height};
}

// Takes a picture of the whole display into the file, for a person to look at.
inline void screenshot(const std::string& path) {
    const std::string command = "import -window root " + path;
    if (std::system(command.c_str()) != 0)
        ADD_FAILURE() << "no screenshot: " << command;
}

// A picture of the list's display into the folder LUMVANE_SIDEBAR_SHOTS names, when it names one.
inline void sidebarShot(const std::string& name) {
    if (const char* folder = std::getenv("LUMVANE_SIDEBAR_SHOTS"))
        screenshot(std::string(folder) + "/" + name + ".png");
}

} // namespace lumvane::testing
