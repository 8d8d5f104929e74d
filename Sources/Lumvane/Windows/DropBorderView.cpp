/*
 * Paints an accent border in one of two geometries: along the view's own edge for a card, or
 * around the rectangle drawnRect derives from the insets. trailingInset starts equal to inset and
 * is read at each snapshot, so a change shows at the next redraw.
 */
#include "Lumvane/Windows/DropBorderView.h"

#include <gtk/gtk.h>

#include "Lumvane/Windows/Surfaces.h"
#include <gtkmm/snapshot.h>

namespace lumvane {

DropBorderView::DropBorderView(double inset, double radius, bool isCard)
    : Glib::ObjectBase("LumvaneDropBorderView"), inset(inset), radius(radius), isCard(isCard), trailingInset(inset) {
    set_can_target(false);
    set_can_focus(false);
    gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE, -1);
    set_visible(false);
}

std::optional<Rect> DropBorderView::drawnRect(double viewWidth, double viewHeight) const {
    // The extra 1 is half the stroke, so its outer edge lands on the inset. With both insets 4 in
    // a view of 100 by 50, the rectangle starts at 5, 5 and measures 90 by 40, and the stroke
    // reaches from 4 to 96 across.
    const Rect rect{inset + 1, inset + 1, viewWidth - inset - trailingInset - 2, viewHeight - 2 * inset - 2};
    if (rect.width <= 0 || rect.height <= 0)
        return std::nullopt;
    return rect;
}

Gdk::RGBA DropBorderView::accent() { return Surfaces::colour(SurfaceColour::hex(0x3D8BFF, 1)); }

void DropBorderView::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (isCard) {
        Surfaces::border(snapshot, accent(), {0, 0, static_cast<double>(get_width()), static_cast<double>(get_height())},
                         radius, width);
        return;
    }
    if (const auto rect = drawnRect(get_width(), get_height())) {
        // A stroke of the width centred on the rectangle is a border of that width inside the
        // rectangle grown by half of it.
        const double half = width / 2;
        Surfaces::border(snapshot, accent(), {rect->x - half, rect->y - half, rect->width + width, rect->height + width},
                         radius + half, width);
    }
}

} // namespace lumvane
