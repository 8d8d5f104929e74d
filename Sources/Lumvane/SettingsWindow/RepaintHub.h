#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include <gtkmm/widget.h>

#include "Lumvane/SettingsWindow/WidgetLifetime.h"

namespace lumvane {

// What the two application-wide hubs (the palette's and the interface size's) share: the registry
// and the ways views register with it. Painters run now and again after every change while their
// owner exists.
template <typename Registry>
class RepaintHub {
public:
    RepaintHub(const RepaintHub&) = delete;
    RepaintHub& operator=(const RepaintHub&) = delete;

    const Registry& repaint() const { return repaint_; }

    // A view whose set properties (colours, sizes) the painter applies.
    template <std::derived_from<Gtk::Widget> View, std::invocable<View&> Body>
    void paint(View& view, Body body) {
        repaint_.paint(WidgetLifetime::of(view), [body = std::move(body)](WidgetLifetime& life) {
            if (View* shown = life.view<View>())
                body(*shown);
        });
    }
    // An owner that is no widget.
    template <typename Owner, std::invocable<Owner&> Body>
    void paint(const std::shared_ptr<Owner>& owner, Body body) {
        repaint_.paint(owner, std::move(body));
    }

    // A view that draws with what the hub holds: marked for drawing now and after every change.
    void redraws(Gtk::Widget& view) {
        repaint_.paint(WidgetLifetime::of(view), [](WidgetLifetime& life) { gtk_widget_queue_draw(life.widget()); });
    }

protected:
    explicit RepaintHub(Registry repaint) : repaint_(std::move(repaint)) {}

    Registry repaint_;
};

} // namespace lumvane
