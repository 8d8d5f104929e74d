#pragma once

#include <gtkmm/widget.h>

namespace lumvane {

// The line drawn between two lines or groups where a carried line or project would land. It
// starts hidden and never takes the pointer; the list moves, shows and hides it.
class SidebarInsertionLine : public Gtk::Widget {
public:
    SidebarInsertionLine();

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
};

} // namespace lumvane
