#pragma once

#include "Lumvane/Windows/ManualLayout.h"

namespace lumvane {

// The part of the list that holds its scrolled groups, below the header band and above the
// workspace dots. Every view in it fills it.
class SidebarLaneView : public ManualLayout {
public:
    SidebarLaneView();

protected:
    void layout(double width, double height) override;
};

} // namespace lumvane
