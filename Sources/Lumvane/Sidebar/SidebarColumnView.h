#pragma once

#include <vector>

#include "Lumvane/Sidebar/AccessibleRole.h"
#include "Lumvane/Sidebar/SidebarRowView.h"
#include "Lumvane/Windows/ManualLayout.h"

namespace lumvane {

// The scrolled content of the session list: the groups' headers and bodies, where its owner
// places them, and the list assistive technologies read, "Sessions". GTK reads a list's children
// in the order of its widgets, so its owner keeps them in list order; `lines` and `rows` are what
// the list shows of them: each header, then its lines while its group is open.
class SidebarColumnView : public AccessibleRole, public ManualLayout {
public:
    SidebarColumnView();

    const std::vector<Gtk::Widget*>& lines() const { return lines_; }
    const std::vector<SidebarRowView*>& rows() const { return rows_; }
    void describe(std::vector<Gtk::Widget*> lines, std::vector<SidebarRowView*> rows);
    // The current rows among `rows`.
    std::vector<SidebarRowView*> selectedRows() const;

    // How tall the placed groups are; the column asks for no more and no less.
    void setContentHeight(double height);
    double contentHeight() const { return height_; }

protected:
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;

private:
    std::vector<Gtk::Widget*> lines_;
    std::vector<SidebarRowView*> rows_;
    double height_ = 0;
};

} // namespace lumvane
