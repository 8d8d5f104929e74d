#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/droptarget.h>

#include "Lumvane/Sidebar/SidebarDragging.h"
#include "Lumvane/Windows/DropBorderView.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/Foundation/Point.h"
#include "LumvaneCore/SessionList/SidebarDrop.h"
#include "LumvaneCore/Sessions/FinderDrop.h"

namespace lumvane {

// The part of the list that holds its scrolled groups, below the header band and above the
// workspace dots. Every view in it fills it, shifted by the strip of a workspace slide; the old
// list's leaving picture stands off by its departure. It is where the list's drags land: a line or
// a header carried from the list (moved), and folders from a file manager (copied into new
// projects); the border round the whole list shows where folders dropped on an empty list go. Rows
// scrolled up under its top edge fade into the list's ground.
class SidebarLaneView : public ManualLayout {
public:
    // How far below the top edge rows are wholly drawn again; not scaled.
    static constexpr double fadeDepth = 12;

    SidebarLaneView();

    // How far the lane's content stands off to the side; 0 at rest.
    void setStrip(double strip);
    double strip() const { return strip_; }

    // Set by the list when its header band fades rather than blurs.
    bool fadesUnderTheBand() const { return fadesUnderTheBand_; }
    void setFadesUnderTheBand(bool fades);
    // The ground the rows fade into: the window's, or the floating list's tint over it.
    static Gdk::RGBA fadeInk(bool floating);

    // The folders of dropped files that may become projects, and the projects made of them at a
    // gap among the groups; set by the application.
    std::function<std::vector<std::string>(const std::vector<FinderDrop::Item>&)> foldersWanted;
    std::function<void(const std::vector<std::string>&, std::int64_t)> onFoldersDropped;
    // Set by the list: where folders or a carried line or header at a point of the lane would land
    // (each showing it), carrying a landing out, and the drag gone.
    std::function<std::optional<std::int64_t>(Point)> whereFoldersWouldLand;
    std::function<std::optional<SidebarDrop>(const SidebarDragging::Carried&, Point)> whereADragWouldLand;
    std::function<bool(const SidebarDrop&)> takeTheDrop;
    std::function<void()> theDragHasGone;

    // What a drag of the loaded value at a point of the lane would do: move a line or header of the
    // list, copy folders, or nothing (none loaded yet, nothing usable, or a refused landing).
    Gdk::DragAction answer(const GValue* value, Point point);
    // The drop of the value at the point; false when nothing was taken.
    bool perform(const GValue* value, Point point);
    // The drag left the lane.
    void theDragHasLeft(const GValue* value);

    DropBorderView& dropBorder() { return dropBorder_; }
    const Glib::RefPtr<Gtk::DropTarget>& dropTarget() const { return drops_; }

protected:
    void layout(double width, double height) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    void setUpDrops();
    // The wanted folders among the value's files; none when it holds no files.
    std::vector<std::string> foldersIn(const GValue* value) const;
    Gdk::DragAction answerFolders(const std::vector<std::string>& folders, Point point);
    Gdk::DragAction answerCarried(const SidebarDragging::Carried& carried, Point point);
    bool performFolders(const std::vector<std::string>& folders, Point point);
    bool performCarried(const SidebarDragging::Carried& carried, Point point);
    std::optional<SidebarDrop> landing(const SidebarDragging::Carried& carried, Point point) const;
    void hideTheLanding();
    void fadeTheTopEdge(const Glib::RefPtr<Gtk::Snapshot>& snapshot) const;

    double strip_ = 0;
    bool fadesUnderTheBand_ = false;
    DropBorderView dropBorder_{8, 18, false};
    Glib::RefPtr<Gtk::DropTarget> drops_;
};

} // namespace lumvane
