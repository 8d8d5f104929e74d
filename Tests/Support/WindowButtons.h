#pragma once

#include <string>
#include <vector>

#include <gtkmm/settings.h>
#include <gtkmm/window.h>
#include <gtkmm/windowcontrols.h>

#include "LumvaneCore/Foundation/Rect.h"

namespace lumvane::testing {

// The kinds of the buttons a set of window controls shows, in order.
inline std::vector<std::string> buttonKinds(Gtk::WindowControls& controls) {
    std::vector<std::string> found;
    for (Gtk::Widget* child = controls.get_first_child(); child != nullptr; child = child->get_next_sibling())
        for (const char* kind : {"close", "minimize", "maximize"})
            if (child->has_css_class(kind))
                found.emplace_back(kind);
    return found;
}

inline Gtk::Widget* buttonOfKind(Gtk::WindowControls& controls, const std::string& kind) {
    for (Gtk::Widget* child = controls.get_first_child(); child != nullptr; child = child->get_next_sibling())
        if (child->has_css_class(kind))
            return child;
    return nullptr;
}

// A view's frame in its window, from its allocation.
inline Rect frameInWindow(Gtk::Widget& view, Gtk::Window& window) {
    double x = 0, y = 0;
    static_cast<void>(view.translate_coordinates(window, 0, 0, x, y));
    return {x, y, static_cast<double>(view.get_width()), static_cast<double>(view.get_height())};
}

inline double middleOf(const Rect& frame) { return frame.minY() + frame.height / 2; }

// Desktop decoration layouts, each with the buttons GTK shows at its leading and trailing ends.
struct ButtonLayout {
    const char* layout;
    std::vector<std::string> start;
    std::vector<std::string> end;
};

// A layout as a part of a file name: the screenshot tool reads a colon as a format's prefix.
inline std::string shotName(const char* layout) {
    std::string name = layout;
    for (char& each : name)
        if (each == ':' || each == ',')
            each = '-';
    return name;
}

inline const std::vector<ButtonLayout>& buttonLayouts() {
    static const std::vector<ButtonLayout> layouts{
        {"appmenu:close", {}, {"close"}},
        {"menu:close", {}, {"close"}},
        {"close,minimize,maximize:", {"close", "minimize", "maximize"}, {}},
        {":minimize,maximize,close", {}, {"minimize", "maximize", "close"}},
        {"close:maximize", {"close"}, {"maximize"}},
    };
    return layouts;
}

// Sets the desktop's decoration layout for a test and gives the one before back at its end.
class DesktopButtonLayout {
public:
    DesktopButtonLayout() : before_(settings()->property_gtk_decoration_layout().get_value()) {}
    explicit DesktopButtonLayout(const std::string& layout) : DesktopButtonLayout() { use(layout); }
    ~DesktopButtonLayout() { settings()->property_gtk_decoration_layout() = before_; }
    DesktopButtonLayout(const DesktopButtonLayout&) = delete;
    DesktopButtonLayout& operator=(const DesktopButtonLayout&) = delete;

    void use(const std::string& layout) { settings()->property_gtk_decoration_layout() = layout; }

private:
    static Glib::RefPtr<Gtk::Settings> settings() { return Gtk::Settings::get_default(); }
    const Glib::ustring before_;
};

} // namespace lumvane::testing
