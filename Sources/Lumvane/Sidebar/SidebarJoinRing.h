#pragma once

#include <gtkmm/widget.h>

namespace lumvane {

// The ring drawn round a line that a carried session would join. It starts hidden and never takes
// the pointer; the list moves, shows and hides it.
class SidebarJoinRing : public Gtk::Widget {
public:
    SidebarJoinRing();

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
};

} // namespace lumvane
