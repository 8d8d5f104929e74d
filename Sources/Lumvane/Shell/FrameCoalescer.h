#pragma once

#include <functional>

#include <glib.h>
#include <gtkmm/widget.h>

namespace lumvane {

// Brings a view up to date at most once per frame. A program may change what a view shows (a
// title, a folder, a progress) millions of times a second; each change only asks, and the view is
// told once, on the widget's next frame, and reads the latest value then. A widget that draws no
// frames (not yet shown, or hidden) is told on the next idle instead. Main thread only; it must go
// before its widget.
class FrameCoalescer {
public:
    FrameCoalescer(Gtk::Widget& widget, std::function<void()> apply);
    ~FrameCoalescer();
    FrameCoalescer(const FrameCoalescer&) = delete;
    FrameCoalescer& operator=(const FrameCoalescer&) = delete;

    void request();
    bool pending() const { return tick_ != 0 || idle_ != 0; }

private:
    Gtk::Widget& widget_;
    std::function<void()> apply_;
    guint tick_ = 0;
    guint idle_ = 0;
};

} // namespace lumvane
