#pragma once

#include <chrono>
#include <functional>

#include <gtkmm/widget.h>

namespace lumvane {

// The clock the list's movements are timed on; the list's owner may hand it another.
using MotionClock = std::chrono::steady_clock;

// A run of frames on a widget's frame clock: the list's fold movement and workspace slide step
// once per frame while the widget is realized, and not at all while it is not. Main thread only.
class SidebarTicker {
public:
    explicit SidebarTicker(Gtk::Widget& widget);
    ~SidebarTicker();
    SidebarTicker(const SidebarTicker&) = delete;
    SidebarTicker& operator=(const SidebarTicker&) = delete;

    // `frame` runs before every frame until stop(); a running ticker only takes the new frame.
    void start(std::function<void()> frame);
    void stop();
    bool running() const { return id_ != 0; }
    // Whether frames can come at all: a widget that is not realized has no frame clock.
    bool canTick() const { return widget_.get_realized(); }

    // The desktop's Reduce Motion: GTK's animations switched off.
    static bool animationsAreOff();

private:
    Gtk::Widget& widget_;
    std::function<void()> frame_;
    guint id_ = 0;
};

} // namespace lumvane
