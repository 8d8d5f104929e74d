/*
 * Paints the palette's fill behind a vertical box's children. The constructor registers the box
 * for redraws, and each draw reads the palette afresh, so no colour is stored here.
 */
#include "Lumvane/Sheets/SheetGround.h"

#include <gtkmm/snapshot.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

SheetGround::SheetGround() : Gtk::Box(Gtk::Orientation::VERTICAL) { DisplaySettings::shared().redraws(*this); }

void SheetGround::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const graphene_rect_t ground = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(get_width()),
                                                      static_cast<float>(get_height()));
    gtk_snapshot_append_color(snapshot->gobj(), Surfaces::colour(DisplaySettings::shared().palette().paletteFill).gobj(),
                              &ground);
    // The children come after the fill, which would otherwise cover them.
    Gtk::Box::snapshot_vfunc(snapshot);
}

} // namespace lumvane
