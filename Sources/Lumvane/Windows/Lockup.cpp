/*
 * Builds the lockup widget at the current interface scale, trying the artwork first and falling
 * back to a text label.
 */
#include "Lumvane/Windows/Lockup.h"

#include <gtkmm/label.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/Artwork.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

Gtk::Widget* Lockup::make(const std::string& name) {
    const InterfaceScale scale = InterfaceSize::shared().scale();
    auto* glyph = Gtk::make_managed<Glyph>();
    if (glyph->show("lockup-dark.svg", scale.scaled(widthAt100), scale.scaled(heightAt100))) {
        Surfaces::accessibleLabel(*glyph, name);
        return glyph;
    }
    // The glyph has no parent yet that would own it, so it is deleted by hand before the label
    // takes its place.
    delete glyph;
    Diagnostics::record(Diagnostics::resourceMissing("lockup-dark.svg", Diagnostics::Category::state, Artwork::path("")));
    auto* label = Gtk::make_managed<Gtk::Label>(name);
    Surfaces::font(*label, scale.scaled(20), Pango::Weight::MEDIUM);
    Surfaces::ink(*label, Surfaces::label(0));
    return label;
}

} // namespace lumvane
