#pragma once

#include "Lumvane/Windows/ManualLayout.h"

namespace lumvane {

// The accent border shown where a drag would land: over a card (its edge, drawn inside the
// bounds) or inset within a lane. It never takes the pointer and is no part of what assistive
// technologies read. Hidden until its owner shows it.
class DropBorderView : public Gtk::Widget {
public:
    static constexpr double width = 2;

    DropBorderView(double inset, double radius, bool isCard);

    const double inset;
    const double radius;
    const bool isCard;
    double trailingInset; // from the right edge, outside card mode

    // The rectangle the border is stroked along outside card mode (the stroke straddles it); none
    // when it has no area.
    std::optional<Rect> drawnRect(double viewWidth, double viewHeight) const;

    // GTK has no system accent colour before 4.10: this is ours.
    static Gdk::RGBA accent();

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
};

} // namespace lumvane
