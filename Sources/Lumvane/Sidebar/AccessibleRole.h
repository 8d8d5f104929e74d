#pragma once

#include <glibmm/extraclassinit.h>
#include <gtk/gtk.h>

namespace lumvane {

// Gives a view class its accessible role. GTK 4.8 fixes a role per class, so a view that speaks
// with two roles is two classes, told apart by their type names. Listed before the widget base.
class AccessibleRole : public Glib::ExtraClassInit {
public:
    explicit AccessibleRole(GtkAccessibleRole role);

private:
    static void classInit(void* klass, void* role);
};

} // namespace lumvane
