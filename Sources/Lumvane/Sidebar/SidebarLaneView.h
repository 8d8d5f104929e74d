#pragma once

#include "Lumvane/Windows/ManualLayout.h"

namespace lumvane {

// The part of the list that holds its scrolled groups, below the header band and above the
// workspace dots. Every view in it fills it, shifted by the strip of a workspace slide; the old
// list's leaving picture stands off by its departure.
class SidebarLaneView : public ManualLayout {
public:
    SidebarLaneView();

    // How far the lane's content stands off to the side; 0 at rest.
    void setStrip(double strip);
    double strip() const { return strip_; }

protected:
    void layout(double width, double height) override;

private:
    double strip_ = 0;
};

} // namespace lumvane
