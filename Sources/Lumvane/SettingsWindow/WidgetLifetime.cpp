/*
 * Finds or makes a widget's shared token through GObject's keyed object data, which stores a raw
 * pointer, so the shared_ptr itself sits on the heap.
 */
#include "Lumvane/SettingsWindow/WidgetLifetime.h"

namespace lumvane {

namespace {

constexpr const char* tokenKey = "lumvane-repaint-lifetime";

void freeToken(gpointer token) { delete static_cast<std::shared_ptr<WidgetLifetime>*>(token); }

} // namespace

std::shared_ptr<WidgetLifetime> WidgetLifetime::of(Gtk::Widget& widget) {
    GObject* object = G_OBJECT(widget.gobj());
    if (auto* held = static_cast<std::shared_ptr<WidgetLifetime>*>(g_object_get_data(object, tokenKey)))
        return *held;
    auto* token = new std::shared_ptr<WidgetLifetime>(std::make_shared<WidgetLifetime>(widget.gobj()));
    // freeToken runs when the data goes, dropping this reference.
    g_object_set_data_full(object, tokenKey, token, freeToken);
    return *token;
}

} // namespace lumvane
