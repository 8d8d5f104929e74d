/*
 * Passes glibmm a class initialiser and a pointer to the wanted role, which the initialiser reads
 * when the widget's class is set up.
 */
#include "Lumvane/Sidebar/AccessibleRole.h"

#include <array>

namespace lumvane {

namespace {

// Class data must outlive the class: one stored value per role.
GtkAccessibleRole* stored(GtkAccessibleRole role) {
    // Slot n holds role n, so the role's number is its index; it must not exceed
    // GTK_ACCESSIBLE_ROLE_WINDOW, the last slot.
    static std::array<GtkAccessibleRole, GTK_ACCESSIBLE_ROLE_WINDOW + 1> roles = [] {
        std::array<GtkAccessibleRole, GTK_ACCESSIBLE_ROLE_WINDOW + 1> all{};
        for (std::size_t index = 0; index < all.size(); ++index)
            all[index] = static_cast<GtkAccessibleRole>(index);
        return all;
    }();
    return &roles[static_cast<std::size_t>(role)];
}

} // namespace

AccessibleRole::AccessibleRole(GtkAccessibleRole role) : Glib::ExtraClassInit(classInit, stored(role)) {}

void AccessibleRole::classInit(void* klass, void* role) {
    gtk_widget_class_set_accessible_role(GTK_WIDGET_CLASS(klass), *static_cast<GtkAccessibleRole*>(role));
}

} // namespace lumvane
