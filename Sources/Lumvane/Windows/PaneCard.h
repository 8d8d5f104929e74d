#pragma once

#include <optional>

#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/State/SurfaceColour.h"

namespace lumvane {

// The rounded card a pane is drawn on: its owner's fill, its children clipped to the rounded
// corners, and a rim of one device pixel in the palette's pane rim colour. The owner places the
// children from `onLayout`.
class PaneCard : public ManualLayout {
public:
    static constexpr double radius = 18;

    PaneCard();

    void setFill(std::optional<SurfaceColour> fill);

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    std::optional<SurfaceColour> fill_;
};

} // namespace lumvane
