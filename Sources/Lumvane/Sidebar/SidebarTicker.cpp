#include "Lumvane/Sidebar/SidebarTicker.h"

#include <gtkmm/settings.h>

namespace lumvane {

SidebarTicker::SidebarTicker(Gtk::Widget& widget) : widget_(widget) {}

SidebarTicker::~SidebarTicker() { stop(); }

void SidebarTicker::start(std::function<void()> frame) {
    frame_ = std::move(frame);
    if (id_ != 0)
        return;
    id_ = widget_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
        // The frame may stop the ticker; it runs from a copy so that it outlives that.
        const auto frame = frame_;
        frame();
        return id_ != 0;
    });
}

void SidebarTicker::stop() {
    if (id_ == 0)
        return;
    widget_.remove_tick_callback(id_);
    id_ = 0;
    frame_ = nullptr;
}

bool SidebarTicker::animationsAreOff() {
    const auto settings = Gtk::Settings::get_default();
    return settings && !settings->property_gtk_enable_animations().get_value();
}

} // namespace lumvane
