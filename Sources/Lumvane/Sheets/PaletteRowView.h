#pragma once

#include <memory>

#include <gtkmm/widget.h>

#include "Lumvane/Windows/ManualLayout.h"

namespace lumvane {

// The stand of one row of the palette's list, whatever the row shows: its cell fills it, and while
// the row is selected a rounded, outlined band is drawn under the cell in the palette's selection
// colours of the moment. The cell's own colours do not change with the selection.
class PaletteRowView : public ManualLayout {
public:
    // Fixed lengths: the band keeps the same inset and corners at every interface size.
    static constexpr double bandInsetX = 8;
    static constexpr double bandInsetY = 1;
    static constexpr double bandRadius = 6;

    // The view owns the cell, its only child, for its whole life.
    explicit PaletteRowView(std::unique_ptr<Gtk::Widget> cell);
    ~PaletteRowView() override;

    Gtk::Widget& cell() { return *cell_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

protected:
    void layout(double width, double height) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    std::unique_ptr<Gtk::Widget> cell_;
    bool selected_ = false;
};

} // namespace lumvane
