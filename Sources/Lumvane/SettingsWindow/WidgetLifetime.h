#pragma once

#include <memory>

#include <gtk/gtk.h>
#include <gtkmm/widget.h>

namespace lumvane {

// The weak owner under which a widget registers with a repaint registry. The registries hold their
// owners through std::weak_ptr; a widget is no std::shared_ptr, so it carries this token in its
// object data instead, and the token goes when the widget is finalized. A painter whose widget is
// gone therefore never runs, and the registry drops it at its next pruning.
class WidgetLifetime {
public:
    // The widget's token, made on first use; every registration of one widget shares it.
    static std::shared_ptr<WidgetLifetime> of(Gtk::Widget& widget);

    GtkWidget* widget() const { return widget_; }

    // The widget's C++ side, of the type it was registered as; null once that side is gone.
    template <typename View>
    View* view() const {
        return dynamic_cast<View*>(Glib::ObjectBase::_get_current_wrapper(G_OBJECT(widget_)));
    }

    explicit WidgetLifetime(GtkWidget* widget) : widget_(widget) {}

private:
    GtkWidget* widget_;
};

} // namespace lumvane
