#pragma once

#include "Lumvane/Windows/ManualLayout.h"

namespace lumvane {

// The lines of one group, stacked by the list's owner inside the group's body.
class SidebarSheetView : public ManualLayout {
public:
    SidebarSheetView();

protected:
    // One line under the other, in the order they were added.
    void layout(double width, double height) override;
};

} // namespace lumvane
