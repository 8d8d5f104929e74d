#include "Lumvane/Windows/WindowBackdrop.h"

#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/eventcontrollermotion.h>
#include <gtkmm/settings.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/Windows/Surfaces.h"
#include <gtkmm/snapshot.h>

namespace lumvane {

namespace {

// Only one window's buttons are carried at a time (the main window's), so one offset serves.
double carrying = 0;

} // namespace

WindowOverlay::WindowOverlay() = default;

// The buttons keep to the room the title bar leaves them before the list's workspace name (up to
// 96 points in) and a session window's first title (88 in): the theme's own are wider.
void WindowBackdrop::compact(Gtk::WindowControls& controls) {
    static const Glib::RefPtr<Gtk::CssProvider> compactness = [] {
        auto provider = Gtk::CssProvider::create();
        provider->load_from_data("windowcontrols.lumvane-buttons { border-spacing: 4px; }"
                                 "windowcontrols.lumvane-buttons > button { min-width: 18px; min-height: 18px;"
                                 " padding: 2px; margin: 0; }");
        return provider;
    }();
    controls.add_css_class("lumvane-buttons");
    Gtk::StyleContext::add_provider_for_display(Gdk::Display::get_default(), compactness,
                                                GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// GTK marks a window it decorates client-side with one of these classes, and drops them when it
// leaves the frame to the window manager.
bool WindowBackdrop::framesItself(const Gtk::Window& window) {
    return window.has_css_class("csd") || window.has_css_class("solid-csd");
}

std::optional<Point> pointerInWindow(const Gtk::Widget& view) {
    GtkNative* native = gtk_widget_get_native(const_cast<GtkWidget*>(view.gobj()));
    GdkSurface* surface = native == nullptr ? nullptr : gtk_native_get_surface(native);
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(const_cast<GtkWidget*>(view.gobj())));
    GdkDevice* pointer = seat == nullptr ? nullptr : gdk_seat_get_pointer(seat);
    if (surface == nullptr || pointer == nullptr)
        return std::nullopt;
    double x = 0, y = 0;
    if (!gdk_surface_get_device_position(surface, pointer, &x, &y, nullptr))
        return std::nullopt;
    if (x < 0 || y < 0 || x >= gdk_surface_get_width(surface) || y >= gdk_surface_get_height(surface))
        return std::nullopt;
    // Surface coordinates include the window's shadow and frame, which its widgets do not.
    double shiftX = 0, shiftY = 0;
    gtk_native_get_surface_transform(native, &shiftX, &shiftY);
    return Point{x - shiftX, y - shiftY};
}

bool WindowOverlay::contains_vfunc(double, double) const { return false; }

WindowBackdrop::WindowBackdrop(Gtk::Widget& content)
    : content_(content), buttons_(Gtk::PackType::START), trailing_(Gtk::PackType::END) {
    set_child(content_);
    add_overlay(overlay_);
    for (Gtk::WindowControls* controls : {&buttons_, &trailing_}) {
        compact(*controls);
        overlay_.add(*controls);
        controls->property_empty().signal_changed().connect(sigc::mem_fun(*this, &WindowBackdrop::showTheButtons));
    }
    overlay_.onLayout = [this](double width, double) {
        ManualLayout::place(buttons_, Rect({buttonsLeading + buttonsOffset, buttonsTop}, ManualLayout::fitting(buttons_)));
        const Size trailing = ManualLayout::fitting(trailing_);
        ManualLayout::place(trailing_, Rect({width - buttonsLeading - trailing.width, buttonsTop}, trailing));
    };
    // The controls make themselves anew for a new desktop layout before this reads their sizes.
    Gtk::Settings::get_default()->property_gtk_decoration_layout().signal_changed().connect(
        sigc::mem_fun(*this, &WindowBackdrop::showTheButtons));
    DisplaySettings::shared().redraws(*this);
    // The overlay itself is never under the pointer outside its views; the backdrop always is.
    auto motion = Gtk::EventControllerMotion::create();
    motion->signal_leave().connect([this] {
        if (overlay_.pointerLeft && !pointerInWindow(*this))
            overlay_.pointerLeft();
    });
    add_controller(motion);
}

WindowBackdrop& WindowBackdrop::install(Gtk::Window& window, Gtk::Widget& content, bool placesTrailing) {
    if (const auto settings = Gtk::Settings::get_default())
        settings->property_gtk_application_prefer_dark_theme() = true;
    // A title bar of ours that takes no room: the window keeps drawing its own frame, and the
    // content reaches its top edge.
    auto* titlebar = Gtk::make_managed<Gtk::Box>();
    titlebar->set_visible(false);
    window.set_titlebar(*titlebar);
    auto* backdrop = Gtk::make_managed<WindowBackdrop>(content);
    backdrop->window_ = &window;
    backdrop->placesTrailing_ = placesTrailing;
    window.set_child(*backdrop);
    window.property_css_classes().signal_changed().connect(sigc::mem_fun(*backdrop, &WindowBackdrop::showTheButtons));
    backdrop->showTheButtons();
    return *backdrop;
}

WindowBackdrop* WindowBackdrop::of(Gtk::Window* window) {
    // A window GTK has already destroyed keeps its C++ side but no longer has a child to ask for.
    if (window == nullptr || window->gobj() == nullptr)
        return nullptr;
    return dynamic_cast<WindowBackdrop*>(window->get_child());
}

// Both halves are named: GTK splits the layout at its colon and a trailing set reads the second
// half, which an empty layout does not have.
void WindowBackdrop::empty(Gtk::WindowControls& controls) { controls.set_decoration_layout(":"); }

void WindowBackdrop::renew(Gtk::WindowControls& controls, const char* layout) {
    empty(controls);
    if (layout == nullptr)
        controls.unset_decoration_layout();
    else
        controls.set_decoration_layout(layout);
}

void WindowBackdrop::renewButtons() {
    renew(buttons_);
    renew(trailing_);
}

double WindowBackdrop::trailingRoom() {
    return trailing_.get_visible() ? buttonsLeading + ManualLayout::fitting(trailing_).width : 0;
}

double WindowBackdrop::roomHeight(Gtk::Window& window) {
    const WindowBackdrop* backdrop = of(&window);
    const double band = backdrop == nullptr || window.is_fullscreen() ? 0 : backdrop->titleBand;
    return std::max(window.get_height() - band, 0.0);
}

void WindowBackdrop::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const graphene_rect_t area = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(get_width()), static_cast<float>(get_height()));
    gtk_snapshot_append_color(snapshot->gobj(), Surfaces::colour(DisplaySettings::shared().palette().paneFill).gobj(), &area);
    Gtk::Overlay::snapshot_vfunc(snapshot);
}

void WindowControls::carry(double offset, Gtk::Window* window) {
    WindowBackdrop* backdrop = WindowBackdrop::of(window);
    if (backdrop == nullptr || (offset == 0 && carrying == 0))
        return;
    backdrop->buttonsOffset = offset;
    carrying = offset;
    backdrop->overlay().queue_allocate();
}

void WindowBackdrop::showTheButtons() {
    if (window_ == nullptr)
        return;
    const bool visible = (buttonsWanted_ || window_->is_fullscreen()) && framesItself(*window_);
    const auto show = [](Gtk::WindowControls& controls, bool shown) {
        shown = shown && !controls.get_empty();
        if (shown != controls.get_visible())
            controls.set_visible(shown);
    };
    show(buttons_, visible);
    show(trailing_, visible && placesTrailing_);
    overlay_.queue_allocate();
    if (controlsMoved)
        controlsMoved();
}

void WindowControls::show(bool visible, Gtk::Window* window) {
    WindowBackdrop* backdrop = WindowBackdrop::of(window);
    if (backdrop == nullptr)
        return;
    backdrop->buttonsWanted_ = visible;
    backdrop->showTheButtons();
}

} // namespace lumvane
