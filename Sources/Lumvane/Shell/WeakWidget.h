#pragma once

#include <glib-object.h>
#include <glibmm/objectbase.h>
#include <gtkmm/widget.h>

namespace lumvane {

// A reference to a widget that does not keep it alive: callbacks that run later (an idle, a timer,
// a signal of another object) hold one instead of a raw pointer and do nothing once the widget is
// gone. gtkmm widgets are not reference-counted handles, so this sits on GLib's own weak reference,
// which is cleared when the widget is disposed, before its C++ side can be touched.
template <typename T>
class WeakWidget {
public:
    WeakWidget() { g_weak_ref_init(&ref_, nullptr); }
    explicit WeakWidget(T& widget) { g_weak_ref_init(&ref_, G_OBJECT(widget.Gtk::Widget::gobj())); }
    WeakWidget(const WeakWidget& other) {
        GObject* held = G_OBJECT(g_weak_ref_get(const_cast<GWeakRef*>(&other.ref_)));
        g_weak_ref_init(&ref_, held);
        if (held != nullptr)
            g_object_unref(held);
    }
    WeakWidget& operator=(const WeakWidget& other) {
        if (this != &other) {
            GObject* held = G_OBJECT(g_weak_ref_get(const_cast<GWeakRef*>(&other.ref_)));
            g_weak_ref_set(&ref_, held);
            if (held != nullptr)
                g_object_unref(held);
        }
        return *this;
    }
    ~WeakWidget() { g_weak_ref_clear(&ref_); }

    // The widget while it and its C++ side exist; null afterwards. Callers use it at once, on the
    // main thread, and never keep the pointer.
    T* get() const {
        GObject* held = G_OBJECT(g_weak_ref_get(const_cast<GWeakRef*>(&ref_)));
        if (held == nullptr)
            return nullptr;
        T* widget = dynamic_cast<T*>(Glib::ObjectBase::_get_current_wrapper(held));
        g_object_unref(held);
        return widget;
    }

private:
    GWeakRef ref_;
};

} // namespace lumvane
