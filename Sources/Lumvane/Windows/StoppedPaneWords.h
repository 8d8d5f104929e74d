#pragma once

#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "LumvaneCore/Foundation/Size.h"
#include "LumvaneCore/Panes/EmptyPane.h"

namespace lumvane {

// The words of a pane whose session is stopped, or shown in its own window: a mark, a heading,
// an optional sentence and the hint at the key that acts. Lengths follow the interface size.
struct StoppedPaneWords {
    StoppedPaneWords() = delete;

    static constexpr double markWidthAt100 = 21.7;
    static constexpr double markHeightAt100 = 40;

    // A new managed view. With a width, the sentence wraps within it.
    static Gtk::Box* make(const std::string& heading, const std::optional<std::string>& sentence,
                          const std::optional<EmptyPane::Start>& press, std::optional<double> width);
    // Gives the wrapping sentence of `view` a new width and answers the view's fitting size.
    static Size fit(Gtk::Widget& view, double width);

    // The hint row: what the key does, then the key (shared with the empty words).
    static Gtk::Box* hint(const EmptyPane::Start& start);

private:
    static Gtk::Widget* mark(const std::string& name);
};

} // namespace lumvane
