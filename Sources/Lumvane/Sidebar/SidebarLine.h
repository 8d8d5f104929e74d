#pragma once

#include <functional>
#include <optional>

#include <gdkmm/contentprovider.h>
#include <gtkmm/gesturedrag.h>

#include "Lumvane/Sidebar/PillRail.h"
#include "Lumvane/Windows/Pressable.h"

namespace lumvane {

// What every line of the session list shares: 26 points high, lit in its column pill, trailing
// glyphs against a rail on the pill's trailing edge, and a drag begun by the line itself from its
// own threshold rather than GTK's.
class SidebarLine : public Pressable {
public:
    static constexpr double heightAt100 = 26;
    // The leading column of state marks and glyphs: its centre, and where titles start.
    static double markCentre();
    static double titleStart();

    Rect pill() const { return columnPill(*this); }
    const PillRail& rail() const { return rail_; }
    bool isBeingCarried() const { return carried_; }

    ~SidebarLine() override;

    // How many times any line was laid out so far.
    static long laidOut() { return laidOut_; }

protected:
    SidebarLine();

    Rect litShape() const override { return pill(); }
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void size_allocate_vfunc(int width, int height, int baseline) override;
    // Follows the pill with the rail; call first in every layout.
    void followThePill();
    double railEdge() const { return rail_.trailing(bounds()); }

    // At a fractional place, which GTK's whole-pixel allocations cannot give.
    static void placeExactly(Gtk::Widget& child, Rect frame);
    // A child at its natural size, centred on the line's height, its trailing edge at `trailing`.
    static Size placeTrailing(Gtk::Widget& child, double trailing, double height);
    // The rounded pill of the current line: filled, and stroked with the border when asked.
    void drawSelection(const Glib::RefPtr<Gtk::Snapshot>& snapshot, bool stroked) const;

    // The primary button's press, moves and release, in this view's coordinates; the modifiers
    // of the press with it.
    std::function<void(Point, Gdk::ModifierType)> onButtonDown;
    std::function<void(Point)> onButtonMoved;
    std::function<void(Point)> onButtonUp;

    // Begins a drag of `content`, the icon the view's drawing inside `iconShape`, moving only.
    void carry(const Glib::RefPtr<Gdk::ContentProvider>& content, const Gtk::Widget& drawn, Rect iconShape);
    // The drag this view began ended, whatever became of it.
    virtual void carryEnded() {}

private:
    void endCarry(bool dropped);
    void forgetTheDrag();

    static inline long laidOut_ = 0;

    PillRail rail_;
    Glib::RefPtr<Gtk::GestureDrag> button_;
    bool carried_ = false;
    GdkDrag* drag_ = nullptr;
};

// Whether a press asks to detach: Super, or Ctrl+Shift, which desktops leave to applications.
bool detachesOnPress(Gdk::ModifierType state);

} // namespace lumvane
