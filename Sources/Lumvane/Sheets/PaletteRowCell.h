#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtkmm/label.h>
#include <pangomm/fontdescription.h>

#include "Lumvane/Sheets/SymbolGlyph.h"
#include "Lumvane/Shell/ChordBadge.h"
#include "Lumvane/Sidebar/AccessibleRole.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/Commands/CommandPalette.h"
#include "LumvaneCore/Commands/Key.h"

namespace lumvane {

// The rounded ground of an entry's symbol, in the palette's chip colour of the moment.
class PaletteChip : public Gtk::Widget {
public:
    static constexpr double side = 22;
    static constexpr double cornerRadius = 6; // not scaled

    PaletteChip();

protected:
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;
};

// The dot of a waiting session: it speaks as an image, "Waiting".
class PaletteWaitingDot : public AccessibleRole, public SymbolGlyph {
public:
    PaletteWaitingDot();
};

// One entry of the command palette: its symbol on a chip, its title, a detail of at most two lines
// (any number when it says why the entry is refused), the dot of a waiting session and the key cap
// of the key that performs it. Laid out at the interface size it was made at: an open palette ends
// when the size changes, so its cells never see a second one.
//
// The heights of the palette's rows rest on the two measures here, which are exact for the width
// the rows are drawn at: the title line, once per interface size, and each detail, once per text for
// the row width and size in force.
class PaletteRowCell : public AccessibleRole, public ManualLayout {
public:
    // Lengths at 100 %.
    static constexpr double rowHeight = 38;
    static constexpr double titleSize = 13;
    static constexpr double detailSize = 11;
    static constexpr double detailGap = 4;
    static constexpr double leading = 20;
    static constexpr double titleAfterChip = 12;
    static constexpr double trailing = 20;
    static constexpr double titleBeforeMark = 8;
    static constexpr double markBeforeBadge = 11;
    static constexpr double markSize = 7;
    static constexpr double symbolSize = 12;

    PaletteRowCell();

    // Fills the cell for an entry and the key that performs it; every part is set anew, so a cell
    // serves any entry in turn.
    void show(const CommandPalette::Entry& entry, const std::optional<Key>& key);
    void setSelected(bool selected);

    // The symbol of an entry: places, the stop command offered as a start and full screen offered as
    // its leaving have symbols of their own; every other entry shows its action's.
    static std::string_view symbol(const CommandPalette::Entry& entry);
    static std::string_view symbol(Action action);
    // Every symbol the palette draws, the search glyph and the waiting dot among them.
    static std::vector<std::string_view> symbols();
    static constexpr std::string_view searchSymbol = "magnifier";
    static constexpr std::string_view waitingSymbol = "dot";

    static Pango::FontDescription titleFont();
    static Pango::FontDescription detailFont();
    // The height of one title line at the current interface size.
    static double titleHeight();
    // The height of a detail at a row width: two lines at most unless the entry is refused.
    static double detailHeight(const std::string& detail, bool refused, double rowWidth);
    // How many details were laid out to learn their height so far.
    static long detailsMeasured();

    Gtk::Label& name() { return name_; }
    Gtk::Label& subtitle() { return subtitle_; }
    SymbolGlyph& glyph() { return glyph_; }
    SymbolGlyph& mark() { return mark_; }
    ChordBadge& badge() { return badge_; }

protected:
    void layout(double width, double height) override;

private:
    // The room the detail has across a row of the given width, never below a point.
    static double detailWidth(double rowWidth);

    PaletteChip chip_;
    SymbolGlyph glyph_;
    Gtk::Label name_;
    Gtk::Label subtitle_;
    PaletteWaitingDot mark_;
    ChordBadge badge_;
    bool hasDetail_ = false;
};

} // namespace lumvane
