#pragma once

#include <functional>
#include <optional>
#include <unordered_map>

#include <gtkmm/widget.h>

#include "LumvaneCore/Foundation/Rect.h"

namespace lumvane {

// A widget whose children stand where its `layout` puts them, as the pane views place their parts by
// hand: each pass of allocation calls `layout` with the widget's size (by default `onLayout`, the
// owner's), and `place` gives a child its frame (y grows downward). Children are drawn in the order they were added, the first
// at the bottom; a child may be clipped to a rectangle of its own. A shown child that a pass leaves
// out keeps the frame it was last given, since GTK draws no child without a current allocation; one
// never placed is not drawn until it is.
class ManualLayout : public Gtk::Widget {
public:
    ManualLayout();
    ~ManualLayout() override;
    ManualLayout(const ManualLayout&) = delete;
    ManualLayout& operator=(const ManualLayout&) = delete;

    // On top of every child.
    void add(Gtk::Widget& child);
    // Directly below `sibling`, which must be a child.
    void addBelow(Gtk::Widget& child, Gtk::Widget& sibling);
    void remove(Gtk::Widget& child);
    bool holds(const Gtk::Widget& child) const;

    // The child's frame for this pass; rounded to whole points, as GTK allocates.
    static void place(Gtk::Widget& child, Rect frame);
    // Drawn only inside `clip` (in this widget's coordinates), or wholly again with none.
    void clip(Gtk::Widget& child, std::optional<Rect> clip);
    std::optional<Rect> clipOf(const Gtk::Widget& child) const;

    // The child's natural size; its height for `width` when given.
    static Size fitting(const Gtk::Widget& child, std::optional<double> width = std::nullopt);

    // The frame a child was last given, in this widget's coordinates.
    static Rect frameOf(const Gtk::Widget& child);

    std::function<void(double width, double height)> onLayout;

protected:
    virtual void layout(double width, double height);

    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
    // Draws the children, each inside its clip.
    void snapshotChildren(const Glib::RefPtr<Gtk::Snapshot>& snapshot);
    // Gives a measured child its size at a point of this widget, which may fall between pixels.
    static void allocate(Gtk::Widget& child, Point origin, int width, int height);

private:
    // The last allocation a child was given and the pass that gave it.
    struct Placed {
        Point origin;
        int width = 0;
        int height = 0;
        unsigned pass = 0;
    };
    static void allocateAt(Gtk::Widget& child, const Placed& placed);
    void keepUnplacedWhereTheyWere();

    std::unordered_map<const Gtk::Widget*, Rect> clips_;
    std::unordered_map<const Gtk::Widget*, Placed> placed_;
    unsigned pass_ = 0;
};

} // namespace lumvane
