#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <gtkmm/droptarget.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/popovermenu.h>
#include <sigc++/connection.h>

#include "Lumvane/Sidebar/AccessibleRole.h"
#include "Lumvane/Sidebar/WindowRightClick.h"
#include "Lumvane/Sidebar/WorkspaceNameView.h"
#include "LumvaneCore/Foundation/Point.h"
#include "LumvaneCore/SessionList/SidebarDrop.h"
#include "LumvaneCore/Sessions/WorkspaceList.h"

namespace lumvane {

// One dot per workspace at the foot of the list, the current one brightest, drawn only while
// there is more than one workspace. A click on another workspace's dot goes there; a project
// carried from the list onto a dot moves it to that workspace, and the dot flashes; a right-click
// anywhere on the dots opens the workspace menu. GTK asks a view whether it takes a point without
// saying for which event, so the dots take the pointer only over the other workspaces' dots, and
// over all of their width while a project is carried: elsewhere a press reaches what lies beneath.
// Right-clicks there reach the menu from the window itself.
class WorkspaceDotsView : public AccessibleRole, public Gtk::Widget {
public:
    // The press that moves this far, in points at any size, chooses nothing.
    static constexpr double abandonDistance = 3.0;
    static constexpr double flashSeconds = 0.07;

    WorkspaceDotsView();
    ~WorkspaceDotsView() override;

    void show(const WorkspaceList& workspaces);

    std::function<void(const Uuid&)> goTo;
    std::function<bool(const SidebarDrop&)> wouldTakeDrop;
    std::function<bool(const SidebarDrop&)> takeTheDrop;
    // The menu a right-click opens.
    std::function<WorkspaceNameView::Menu()> theMenu;

    // The centre of a dot and the dot under a point, in the view's coordinates.
    static double centre(std::size_t dot, std::size_t count, double width, double pitch);
    static std::optional<std::size_t> dotAt(double x, std::size_t count, double width, double pitch);

    std::size_t count() const { return count_; }
    std::size_t current() const { return current_; }
    std::optional<std::size_t> ringed() const { return ringed_; }
    std::optional<std::size_t> flashed() const { return flashed_; }
    std::optional<std::size_t> hovered() const { return hovered_; }
    std::optional<std::size_t> pressed() const { return pressed_; }
    Gtk::PopoverMenu* openMenu() const { return menu_.get(); }
    const Glib::RefPtr<Gtk::DropTarget>& dropTarget() const { return drops_; }

protected:
    bool contains_vfunc(double x, double y) const override;
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    double pitch() const;
    // The dot under the point when it is not the current one.
    std::optional<std::size_t> otherDotAt(double x, double y) const;
    bool insideBounds(double x, double y) const;
    void set(std::optional<std::size_t>& field, std::optional<std::size_t> value);
    void setUpPresses();
    void setUpDrops();
    // The drop a carried project at the point would make.
    std::optional<std::pair<std::size_t, SidebarDrop>> aimed(double x, double y) const;
    void flash(std::size_t dot);
    void openTheMenu(double x, double y);

    std::size_t count_ = 0;
    std::size_t current_ = 0;
    std::vector<Uuid> ids_;
    std::optional<std::size_t> ringed_;
    std::optional<std::size_t> flashed_;
    std::optional<std::size_t> hovered_;
    std::optional<std::size_t> pressed_;
    std::optional<Point> pressedAt_;
    bool pressAbandoned_ = false;
    sigc::connection flashClock_;
    Glib::RefPtr<Gtk::DropTarget> drops_;
    Glib::RefPtr<Gtk::GestureDrag> press_;
    WorkspaceNameView::Menu menu_;
    WindowRightClick rightClicks_;
};

} // namespace lumvane
