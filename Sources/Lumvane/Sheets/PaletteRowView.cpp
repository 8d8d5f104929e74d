/*
 * Holds one row's cell at full size and draws the selection band under it. setSelected() stores
 * the state and queues a redraw, and snapshot_vfunc() reads it.
 */
#include "Lumvane/Sheets/PaletteRowView.h"

#include <gtkmm/snapshot.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/Sheets/PaletteRowCell.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

PaletteRowView::PaletteRowView(std::unique_ptr<Gtk::Widget> cell)
    : Glib::ObjectBase("LumvanePaletteRowView"), cell_(std::move(cell)) {
    add(*cell_);
    DisplaySettings::shared().redraws(*this);
}

// The cell must leave its parent before cell_ deletes it, which happens right after this body.
PaletteRowView::~PaletteRowView() { cell_->unparent(); }

void PaletteRowView::setSelected(bool selected) {
    // An entry's cell is told even when the state here stays the same; a cell of another type is
    // passed over.
    if (auto* entry = dynamic_cast<PaletteRowCell*>(cell_.get()))
        entry->setSelected(selected);
    if (selected == selected_)
        return;
    selected_ = selected;
    queue_draw();
}

void PaletteRowView::layout(double width, double height) { place(*cell_, Rect(0, 0, width, height)); }

void PaletteRowView::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (selected_) {
        // A one-point line on whole pixels: the band's edge is half a point inside its rectangle.
        const Rect band(bandInsetX + 0.5, bandInsetY + 0.5, get_width() - 2 * bandInsetX - 1,
                        get_height() - 2 * bandInsetY - 1);
        // A view 17 wide leaves 17 - 16 - 1 = 0 and gets no band.
        if (band.width > 0 && band.height > 0) {
            const SurfacePalette& palette = DisplaySettings::shared().palette();
            Surfaces::fill(snapshot, Surfaces::colour(palette.selectionFill), band, bandRadius);
            Surfaces::border(snapshot, Surfaces::colour(palette.selectionBorder),
                             Rect(band.x - 0.5, band.y - 0.5, band.width + 1, band.height + 1), bandRadius + 0.5, 1);
        }
    }
    snapshotChildren(snapshot);
}

} // namespace lumvane
