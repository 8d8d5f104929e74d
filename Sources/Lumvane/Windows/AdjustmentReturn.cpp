/*
 * Hands the keyboard on by destination: for a pane it focuses returnView if that is a TerminalView
 * and otherwise, null included, calls hostTakes; for any other destination hostTakes runs only
 * while host shares the window's root, and else the window's focus is cleared.
 */
#include "Lumvane/Windows/AdjustmentReturn.h"

#include <variant>

#include "Lumvane/Engine/TerminalView.h"

namespace lumvane {

void AdjustmentReturn::apply(const AdjustmentFocus::Destination& destination, Gtk::Window& window,
                             Gtk::Widget* returnView, const Gtk::Widget& host, const std::function<void()>& hostTakes) {
    if (std::holds_alternative<AdjustmentFocus::Destination::Pane>(destination.value)) {
        if (auto* terminal = dynamic_cast<TerminalView*>(returnView))
            terminal->focusTerminal();
        else
            hostTakes();
    } else if (host.get_root() == window.get_root()) {
        hostTakes();
    } else {
        window.unset_focus();
    }
}

} // namespace lumvane
