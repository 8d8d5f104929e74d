#pragma once

#include <functional>
#include <memory>

#include <gtkmm/gesturedrag.h>
#include <gtkmm/label.h>
#include <gtkmm/popovermenu.h>

#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Foundation/Point.h"
#include "LumvaneCore/Sessions/WorkspaceList.h"

namespace lumvane {

// The current workspace's name in the list's header row. A click opens the workspace menu below
// it, a right-click at once; a press dragged further than 3 points moves the window instead. The
// same menu opens from the workspace dots.
class WorkspaceNameView : public ManualLayout {
public:
    enum class Look { rest, hover, pressed };

    // A menu unparents itself from the view it was shown from when it goes.
    struct Unparent {
        void operator()(Gtk::PopoverMenu* menu) const;
    };
    using Menu = std::unique_ptr<Gtk::PopoverMenu, Unparent>;

    // The window is moved from a press dragged this far, in points at any size.
    static constexpr double moveThreshold = 3.0;

    WorkspaceNameView();
    ~WorkspaceNameView() override;

    std::function<void(const Uuid& workspace)> goTo;
    const Keymap* keymap = &Keymap::standard();
    WorkspaceList workspaces;
    // Puts the main menu's own rows in the menu's action items.
    std::function<void(Gtk::PopoverMenu&)> addRows;
    // Moves the window from the press at a point of the view. Replaceable: a display without a
    // window manager moves nothing.
    std::function<void(Gtk::Widget& from, Point at)> moveTheWindow;

    void setTitle(const std::string& title);
    const Gtk::Label& label() const { return label_; }
    Look look() const { return look_; }

    // A new menu: each workspace with its key, the current one marked, then the new-workspace and
    // workspace-settings commands.
    Menu theMenu();
    // Shows the menu 4 points below the view.
    void openTheMenu();
    // The menu showing now, if any.
    Gtk::PopoverMenu* openMenu() const { return menu_.get(); }

protected:
    void layout(double width, double height) override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    void restyle();
    void setLook(Look look);
    void lookAtThePointer();
    void pressMoved(double dx, double dy);
    void pressEnded(double dx, double dy);
    void choose(const Uuid& workspace);

    Gtk::Label label_;
    Look look_ = Look::rest;
    bool pointerIsOn_ = false;
    bool moved_ = false;
    Glib::RefPtr<Gtk::GestureDrag> press_;
    Menu menu_;
};

} // namespace lumvane
