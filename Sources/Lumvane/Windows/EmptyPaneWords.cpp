/*
 * Builds a centred column holding the pane's name as a lockup and, only when pane.start is set, a
 * hint below it. The box is managed, so the container it is added to owns it; its spacing is fixed
 * from the interface scale when it is made.
 */
#include "Lumvane/Windows/EmptyPaneWords.h"

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/Lockup.h"
#include "Lumvane/Windows/StoppedPaneWords.h"

namespace lumvane {

Gtk::Box* EmptyPaneWords::make(const EmptyPane& pane) {
    auto* words = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL,
                                              static_cast<int>(InterfaceSize::shared().scale().scaled(8)));
    words->set_halign(Gtk::Align::CENTER);
    auto* lockup = Lockup::make(pane.name);
    lockup->set_halign(Gtk::Align::CENTER);
    words->append(*lockup);
    if (pane.start)
        words->append(*StoppedPaneWords::hint(*pane.start));
    return words;
}

} // namespace lumvane
