/*
 * Draws a rounded card in layers: a clip to the rounded outline, the fill, the children inside it,
 * and the rim. A new fill or palette needs only another drawing, not a new layout.
 */
#include "Lumvane/Windows/PaneCard.h"

#include <gtk/gtk.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/Windows/Surfaces.h"
#include <gtkmm/snapshot.h>

namespace lumvane {

PaneCard::PaneCard() {
    set_overflow(Gtk::Overflow::HIDDEN);
    // The rim follows the palette; its width follows the window's scale, read at every drawing.
    DisplaySettings::shared().redraws(*this);
}

// With no fill the card paints nothing of its own behind the children.
void PaneCard::setFill(std::optional<SurfaceColour> fill) {
    fill_ = fill;
    queue_draw();
}

void PaneCard::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const Rect bounds{0, 0, static_cast<double>(get_width()), static_cast<double>(get_height())};
    GskRoundedRect outline;
    const graphene_rect_t area = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(bounds.width), static_cast<float>(bounds.height));
    gsk_rounded_rect_init_from_rect(&outline, &area, static_cast<float>(radius));
    gtk_snapshot_push_rounded_clip(snapshot->gobj(), &outline);
    if (fill_)
        gtk_snapshot_append_color(snapshot->gobj(), Surfaces::colour(*fill_).gobj(), &area);
    snapshotChildren(snapshot);
    gtk_snapshot_pop(snapshot->gobj());
    // The rim comes after the clip is popped, so it lies over the children and the rounded clip
    // does not cut it.
    Surfaces::hairline(snapshot, DisplaySettings::shared().palette().paneRim, *this, bounds, radius);
}

} // namespace lumvane
