#pragma once

#include <string>

#include <cstdlib>

#include <gtk/gtk.h>
#include <gtkmm/settings.h>
#include <gtkmm/widget.h>

#include "Support/GtkLoop.h"

namespace lumvane::testing {

// GTK with its own test accessibility context, which the checks below read, in the dark look the
// drawn views are made for. The context is chosen when GTK starts, so this comes first.
inline void startGtkForAccessibilityChecks() {
    setenv("GTK_A11Y", "test", 1);
    startGtk();
    Gtk::Settings::get_default()->property_gtk_application_prefer_dark_theme() = true;
}

// What GTK's test accessibility functions found instead of the value asked for: empty when the
// widget holds that value.
inline std::string found(char* value) {
    std::string text = value != nullptr ? value : "";
    g_free(value);
    return text;
}

inline std::string propertyMismatch(Gtk::Widget& widget, GtkAccessibleProperty property, const char* text) {
    return found(gtk_test_accessible_check_property(GTK_ACCESSIBLE(widget.gobj()), property, text));
}

inline std::string propertyMismatch(Gtk::Widget& widget, GtkAccessibleProperty property, double number) {
    return found(gtk_test_accessible_check_property(GTK_ACCESSIBLE(widget.gobj()), property, number));
}

// The text a property holds: GTK's test context answers a check with the value held whenever it
// differs from the one asked, and no widget holds this one.
inline std::string propertyText(Gtk::Widget& widget, GtkAccessibleProperty property) {
    return propertyMismatch(widget, property, "\x01");
}

inline std::string stateMismatch(Gtk::Widget& widget, GtkAccessibleState state, int value) {
    return found(gtk_test_accessible_check_state(GTK_ACCESSIBLE(widget.gobj()), state, value));
}

inline bool hasRole(Gtk::Widget& widget, GtkAccessibleRole role) {
    return gtk_test_accessible_has_role(GTK_ACCESSIBLE(widget.gobj()), role);
}

inline bool hasState(Gtk::Widget& widget, GtkAccessibleState state) {
    return gtk_test_accessible_has_state(GTK_ACCESSIBLE(widget.gobj()), state);
}

} // namespace lumvane::testing
