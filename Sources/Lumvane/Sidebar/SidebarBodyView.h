#pragma once

#include "Lumvane/Sidebar/SidebarSheetView.h"
#include "Lumvane/Windows/ManualLayout.h"

namespace lumvane {

// The body under a group's header: it holds the group's sheet of lines and draws only the part of
// it inside its own bounds, so a shutting group's lines vanish under the header.
class SidebarBodyView : public ManualLayout {
public:
    SidebarBodyView();
    ~SidebarBodyView() override;

    SidebarSheetView& sheet() { return sheet_; }
    const SidebarSheetView& sheet() const { return sheet_; }

    // Whether assistive technologies read the group's lines.
    void setShut(bool shut);
    // Where the sheet stands in the body; above it while the group shuts.
    void setSheetFrame(Rect frame);

protected:
    void layout(double width, double height) override;

private:
    SidebarSheetView sheet_;
    Rect sheetFrame_;
};

} // namespace lumvane
