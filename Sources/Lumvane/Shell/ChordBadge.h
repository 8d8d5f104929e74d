#pragma once

#include <optional>
#include <string>
#include <utility>

#include <gdkmm/rgba.h>
#include <gtkmm/widget.h>
#include <pangomm/layout.h>

#include "LumvaneCore/State/SurfacePalette.h"

namespace lumvane {

// A key-cap badge: its text centred on a rounded fill of the palette, sized to the text, following
// palette and interface-size changes by itself. It asks for its natural width and no more, so rows
// of badges never stretch or squeeze them.
class ChordBadge : public Gtk::Widget {
public:
    using Fill = SurfaceColour SurfacePalette::*;

    // Lengths at 100 %, in device-independent pixels.
    static constexpr double height = 18;
    static constexpr double textSize = 11;
    static constexpr double sideInset = 4;
    static constexpr double cornerRadius = 5; // not scaled

    // A badge's lengths at 100 %; the corner radius is the same at every size.
    struct Metrics {
        double height = 0;
        double textSize = 0;
        double sideInset = 0;
    };

    // Without a glyph colour the text is drawn in the palette's badge glyph ink.
    ChordBadge(std::string text, Fill fill, std::optional<Gdk::RGBA> glyph = std::nullopt)
        : ChordBadge(std::move(text), fill, std::move(glyph), Metrics{height, textSize, sideInset}) {}
    ChordBadge(std::string text, Fill fill, std::optional<Gdk::RGBA> glyph, Metrics metrics);

    // The text shown; a change takes effect at redraw().
    std::string drawn;
    // The text colour; none for the palette's ink. Takes effect at redraw().
    std::optional<Gdk::RGBA> ink;

    // Measures the badge again for its text, colours, palette and size, and draws it.
    void redraw();

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    Glib::RefPtr<Pango::Layout> textLayout() const;
    double scaledHeight() const;
    int width() const;

    Fill fill_;
    Metrics metrics_;
};

} // namespace lumvane
