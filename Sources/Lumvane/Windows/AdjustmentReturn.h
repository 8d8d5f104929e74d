#pragma once

#include <functional>

#include <gtkmm/window.h>

#include "LumvaneCore/Panes/AdjustmentFocus.h"

namespace lumvane {

// Where the keyboard goes in the window when a keyboard adjustment (of pane dividers or of the
// column's width) has ended: to the entry's terminal, to the adjusting host itself while it stands
// in the window, or to nobody. Main thread only.
struct AdjustmentReturn {
    AdjustmentReturn() = delete;

    // `returnView` is the entry the keyboard came from (a terminal, or a view standing in for it);
    // `host` takes the keyboard through `hostTakes` when the entry is no terminal.
    static void apply(const AdjustmentFocus::Destination& destination, Gtk::Window& window, Gtk::Widget* returnView,
                      const Gtk::Widget& host, const std::function<void()>& hostTakes);
};

} // namespace lumvane
