#pragma once

#include <optional>
#include <string>

#include <gdkmm/rgba.h>
#include <gtkmm/label.h>
#include <gtkmm/snapshot.h>
#include <pangomm/fontdescription.h>
#include <gtkmm/widget.h>

#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/State/SurfaceColour.h"
#include "LumvaneCore/State/SurfaceInk.h"

namespace lumvane {

// Small drawing helpers shared by the pane views.
struct Surfaces {
    Surfaces() = delete;

    static Gdk::RGBA colour(const SurfaceColour& colour);
    // The label colours of the dark look: primary, secondary and tertiary text.
    static Gdk::RGBA label(int level);
    // The system separator's grey: rules between texts, outlines of controls that are off.
    static Gdk::RGBA separator();
    // A label colour by its role, with the ink's own opacity when that is not 1.
    static Gdk::RGBA ink(const SurfaceInk& ink);

    // The system font (or the monospaced one) at a size in points, as a label's only font.
    static void font(Gtk::Label& label, double size, Pango::Weight weight = Pango::Weight::NORMAL,
                     bool monospaced = false);
    // The system font with digits of one width, so columns of numbers line up.
    static Pango::FontDescription systemFont(double size, Pango::Weight weight = Pango::Weight::NORMAL);
    static void tabularDigits(Gtk::Label& label);
    static void ink(Gtk::Label& label, const Gdk::RGBA& colour);
    // What assistive technologies read for the view.
    static void accessibleLabel(Gtk::Widget& view, const std::string& label);

    // One device pixel of the view's window: 1 / the window's scale factor, 0.5 without a window.
    static double hairlineWidth(const Gtk::Widget& view);
    // A rim of one device pixel just inside `bounds`, rounded by `radius`; nothing without a colour.
    static void hairline(const Glib::RefPtr<Gtk::Snapshot>& snapshot, const std::optional<SurfaceColour>& colour,
                         const Gtk::Widget& view, Rect bounds, double radius);
    // A filled rounded rectangle; nothing when it has no area.
    static void fill(const Glib::RefPtr<Gtk::Snapshot>& snapshot, const Gdk::RGBA& colour, Rect shape, double radius);
    // A border of `width` inside the rounded `shape`; nothing when it has no area.
    static void border(const Glib::RefPtr<Gtk::Snapshot>& snapshot, const Gdk::RGBA& colour, Rect shape, double radius,
                       double width);
};

} // namespace lumvane
