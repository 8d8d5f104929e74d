#pragma once

#include <gtkmm/box.h>

namespace lumvane {

// A vertical box on the palette's ground, in the colour of the moment: the root of the sheets laid
// out in boxes.
class SheetGround : public Gtk::Box {
public:
    SheetGround();

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
};

} // namespace lumvane
