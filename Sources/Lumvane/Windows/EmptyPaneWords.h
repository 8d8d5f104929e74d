#pragma once

#include <gtkmm/box.h>

#include "LumvaneCore/Panes/EmptyPane.h"

namespace lumvane {

// The words of a pane area with nothing selected: the lockup, and the hint at the new-session key.
struct EmptyPaneWords {
    EmptyPaneWords() = delete;

    // A new managed view.
    static Gtk::Box* make(const EmptyPane& pane);
};

} // namespace lumvane
