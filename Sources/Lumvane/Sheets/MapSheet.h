#pragma once

#include <string>
#include <vector>

#include <gtkmm/label.h>

#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/Commands/ShortcutMapLayout.h"
#include "LumvaneCore/State/SurfacePalette.h"

namespace lumvane {

// A rounded fill of one of the palette's colours: the shortcut map's tiles and rules.
class MapFill : public Gtk::Widget {
public:
    using Colour = SurfaceColour SurfacePalette::*;
    MapFill(Colour colour, double radius);

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    Colour colour_;
    double radius_;
};

// A text of the shortcut map, set in its piece's font and coloured by its kind from the palette, so
// a change of contrast recolours it in place. Titles carry their line's spoken label and tooltip.
class MapLabel : public Gtk::Label {
public:
    explicit MapLabel(const ShortcutMapLayout::Piece& piece);

    // The text's attributes for the palette now.
    void repaint();
    ShortcutMapLayout::Piece::Kind kind() const { return kind_; }

protected:
    // The map's layout measured the text for its frame already: the label asks for that frame
    // rather than laying its text out once more to measure it.
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;

private:
    Gdk::RGBA ink(const SurfacePalette& palette) const;

    ShortcutMapLayout::Piece::Kind kind_;
    Size frame_;
    ShortcutMapLayout::Font font_;
    ShortcutHelp::Chord chord_;
};

// A part of the map's card (its scrolling document or its foot): one view for each piece of the
// layout, each at its frame, the first drawn at the bottom. It asks for exactly its size.
class MapSheet : public ManualLayout {
public:
    MapSheet(const std::vector<ShortcutMapLayout::Piece>& pieces, Size size);

    std::size_t views() const { return placed_.size(); }
    double height() const { return size_.height; }

private:
    static Gtk::Widget& made(const ShortcutMapLayout::Piece& piece);

    std::vector<std::pair<Gtk::Widget*, Rect>> placed_;
    Size size_;
};

} // namespace lumvane
