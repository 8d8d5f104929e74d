/*
 * Shows one palette entry as a row and works out the heights its texts need. `show` fills the
 * parts from an entry and `layout` places them around the middle of the title line. The static
 * measuring functions need no cell, so row heights can be known before a row has one; they share
 * one Pango layout and keep their results for the present interface size, the details' also for
 * one row width. Fonts, wrapping, line limits and widths must agree between the labels and the
 * measuring, or text is cut or leaves gaps.
 */
#include "Lumvane/Sheets/PaletteRowCell.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <gtkmm/snapshot.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/FocusColour.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

// One layout, made from a label's context so that texts shape as the cells' labels do; it lays
// out every detail the palette measures.
Pango::Layout& measuringLayout() {
    // Every user gets this same layout with the settings the last one left on it, so each must set
    // font, width, height and ellipsis before measuring. Only the wrap mode is set once for all.
    // The layout holds on to its context after the probe label is gone.
    static const Glib::RefPtr<Pango::Layout> layout = [] {
        Gtk::Label probe;
        auto made = Pango::Layout::create(probe.get_pango_context());
        made->set_wrap(Pango::WrapMode::WORD_CHAR);
        return made;
    }();
    return *layout.get();
}

double layoutHeight(Pango::Layout& layout) {
    int width = 0, height = 0;
    layout.get_size(width, height);
    // Pango counts 1024 units to a point, and rounding up keeps the last line whole: 17664 units
    // are 17.25, which gives 18.
    return std::ceil(static_cast<double>(height) / PANGO_SCALE);
}

// The detail heights known for one row width at one interface size.
struct DetailHeights {
    // No row has this width, so the first request always counts as a change and stores the real
    // one.
    double width = -1;
    int percent = 0;
    // One text can have two heights, cut at two lines or in full, so each way of measuring has its
    // own map.
    std::unordered_map<std::string, double> limited;
    std::unordered_map<std::string, double> unlimited;
    long measured = 0;
};

DetailHeights& detailHeights() {
    static DetailHeights heights;
    return heights;
}

// A two-line detail is cut at the end of its second line; a refused entry's reason is never cut.
void limitLines(Gtk::Label& label, bool refused) {
    // -1 lifts the limit on lines. These settings mirror those `detailHeight` gives its layout.
    label.set_lines(refused ? -1 : 2);
    label.set_ellipsize(refused ? Pango::EllipsizeMode::NONE : Pango::EllipsizeMode::END);
}

} // namespace

PaletteWaitingDot::PaletteWaitingDot()
    : Glib::ObjectBase("LumvanePaletteWaitingDot"), AccessibleRole(GTK_ACCESSIBLE_ROLE_IMG) {
    Surfaces::accessibleLabel(*this, "Waiting");
}

PaletteChip::PaletteChip() : Glib::ObjectBase("LumvanePaletteChip") {
    // Presses on the chip go to what lies beneath it.
    set_can_target(false);
    DisplaySettings::shared().redraws(*this);
}

void PaletteChip::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    // The colour is read from the palette at each drawing and never stored, so a redraw is enough
    // to show a new one.
    Surfaces::fill(snapshot, Surfaces::colour(DisplaySettings::shared().palette().paletteChipFill),
                   Rect(0, 0, get_width(), get_height()), cornerRadius);
}

PaletteRowCell::PaletteRowCell()
    : Glib::ObjectBase("LumvanePaletteRowCell"), AccessibleRole(GTK_ACCESSIBLE_ROLE_LIST_ITEM),
      badge_("", &SurfacePalette::paletteBadgeFill) {
    glyph_.setInk(Surfaces::label(1));
    gtk_accessible_update_state(GTK_ACCESSIBLE(glyph_.gobj()), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE, -1);
    Surfaces::font(name_, scaled(titleSize));
    name_.set_ellipsize(Pango::EllipsizeMode::END);
    name_.set_xalign(0);
    name_.set_single_line_mode(true);
    Surfaces::font(subtitle_, scaled(detailSize));
    Surfaces::ink(subtitle_, Surfaces::label(1));
    subtitle_.set_wrap(true);
    // The same wrapping as the measuring layout's; another mode could break the text into more
    // lines than its height was measured for.
    subtitle_.set_wrap_mode(Pango::WrapMode::WORD_CHAR);
    subtitle_.set_xalign(0);
    subtitle_.set_yalign(0);
    // The row's own spoken label already includes the detail, which would otherwise be read twice.
    gtk_accessible_update_state(GTK_ACCESSIBLE(subtitle_.gobj()), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE, -1);
    mark_.show(waitingSymbol, scaled(markSize));
    mark_.setInk(FocusColour::of(mark_));
    for (Gtk::Widget* part : std::initializer_list<Gtk::Widget*>{&chip_, &glyph_, &name_, &subtitle_, &mark_, &badge_})
        add(*part);
}

// A cell is filled again for one entry after another, so every part is set in both cases, present
// and absent; a branch that skipped one would leave the previous entry's state showing.
void PaletteRowCell::show(const CommandPalette::Entry& entry, const std::optional<Key>& key) {
    const std::optional<std::string> detail = entry.detail();
    const bool refused = entry.reason.has_value();
    glyph_.show(symbol(entry), scaled(symbolSize));
    name_.set_text(entry.title);
    Surfaces::ink(name_, Surfaces::label(refused ? 1 : 0));
    hasDetail_ = detail.has_value();
    subtitle_.set_text(detail.value_or(""));
    subtitle_.set_visible(hasDetail_);
    limitLines(subtitle_, refused);
    mark_.set_visible(entry.isWaiting);
    const KeyLabels& labels = KeyboardLabels::current();
    badge_.set_visible(key.has_value());
    // The text is emptied even though the badge is hidden, because `layout` still measures it and
    // an old key would widen the gap.
    badge_.drawn = key ? labels.text(*key) : std::string();
    badge_.redraw();
    Surfaces::accessibleLabel(badge_, entry.chipLabel());
    Surfaces::accessibleLabel(*this, detail ? entry.title + ". " + *detail : entry.title);
    if (key) {
        // Held in a local because the call below takes a bare pointer, and -1 ends its list of
        // arguments.
        const std::string spoken = labels.accessibility(*key);
        gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, spoken.c_str(), -1);
    } else {
        // Without the reset the cell would go on announcing the key of the entry it showed before.
        gtk_accessible_reset_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION);
    }
    // A detail coming or going moves the parts even when the cell keeps its size, so a new layout
    // has to be asked for.
    queue_allocate();
}

// Tells assistive technologies only; nothing is drawn differently here.
void PaletteRowCell::setSelected(bool selected) {
    gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_SELECTED, selected ? TRUE : FALSE, -1);
}

// The chip is placed from the left edge, badge and dot from the right edge inwards, and the title
// gets what remains. The dot's room is kept even while it is hidden. If the scaled row height were
// 36 and the title 18, the title's top would be 9 both in a one-line row 36 high and in a taller
// row with a detail.
void PaletteRowCell::layout(double width, double height) {
    const double title = titleHeight();
    // A title above a detail stands where it stands alone in a one-line row; the detail grows below.
    const double titleTop = hasDetail_ ? std::max(0.0, (scaled(rowHeight) - title) / 2) : (height - title) / 2;
    const double titleMiddle = titleTop + title / 2;
    const double chip = scaled(PaletteChip::side);
    const double chipLeading = scaled(leading);
    place(chip_, Rect(chipLeading, titleMiddle - chip / 2, chip, chip));
    const double symbolSide = glyph_.size();
    place(glyph_, Rect(chipLeading + (chip - symbolSide) / 2, titleMiddle - symbolSide / 2, symbolSide, symbolSide));
    // A row without a key keeps the room of an empty cap, so its dot stands where the others' do.
    const Size badge = fitting(badge_);
    const double badgeLeading = width - scaled(trailing) - badge.width;
    place(badge_, Rect(badgeLeading, titleMiddle - badge.height / 2, badge.width, badge.height));
    const double dot = mark_.size();
    const double dotLeading = badgeLeading - scaled(markBeforeBadge) - dot;
    place(mark_, Rect(dotLeading, titleMiddle - dot / 2, dot, dot));
    const double titleLeading = chipLeading + chip + scaled(titleAfterChip);
    // In a very narrow row the dot can fall left of the title's start; the width then stops at
    // zero instead of going negative.
    place(name_, Rect(titleLeading, titleTop, std::max(0.0, dotLeading - scaled(titleBeforeMark) - titleLeading), title));
    if (hasDetail_) {
        const double detailTop = titleTop + title + scaled(detailGap);
        // Wider than the title, as it runs on beneath dot and badge. It must be the width
        // `detailHeight` measured with, so that the lines break in the same places.
        place(subtitle_, Rect(titleLeading, detailTop, detailWidth(width), std::max(0.0, height - detailTop)));
    }
}

// Two actions change meaning with state, and only the entry's title tells which is meant. The
// titles are compared word for word, so rewording one where entries are made must be followed
// here, or the row falls back to the action's usual symbol.
std::string_view PaletteRowCell::symbol(const CommandPalette::Entry& entry) {
    if (!entry.action)
        return "bent-arrow";
    if (*entry.action == Action::stopSession && entry.title == "Start session")
        return "play";
    if (*entry.action == Action::toggleFullScreen && entry.title == "Exit Full Screen")
        return "arrows-inward";
    return symbol(*entry.action);
}

// Numbered actions are recognised by their position before the switch. Because of the `default`, a
// new action without a case gets the prompt symbol with no complaint from the compiler.
std::string_view PaletteRowCell::symbol(Action action) {
    if (sessionPosition(action))
        return "terminal-prompt";
    if (workspacePosition(action))
        return "cards";
    switch (action) {
    case Action::newSession: return "plus";
    case Action::chooseSessionKind: return "stacked-cards";
    case Action::newSessionRight:
    case Action::newSessionRightChoosing:
    case Action::adjustPaneDividers: return "split-side-by-side";
    case Action::newSessionDown:
    case Action::newSessionDownChoosing: return "split-stacked";
    case Action::newProject: return "folder";
    case Action::projectSettings:
    case Action::workspaceSettings: return "tag";
    case Action::toggleProjectCollapse:
    case Action::findNextInTerminal: return "chevron-down";
    case Action::newWorkspace: return "plus-on-cards";
    case Action::closeSession: return "cross";
    case Action::stopSession: return "square";
    case Action::detachSession: return "window-frame";
    case Action::joinRows: return "arrows-to-line";
    case Action::separateSession: return "arrows-from-line";
    case Action::moveUp:
    case Action::previousSession:
    case Action::focusPaneUp: return "arrow-up";
    case Action::moveDown:
    case Action::nextSession:
    case Action::focusPaneDown: return "arrow-down";
    case Action::toggleSidebar: return "panel-left";
    case Action::focusSessionList:
    case Action::adjustSidebarWidth: return "bullet-list";
    case Action::toggleFullScreen: return "arrows-outward";
    case Action::biggerText: return "letters-larger";
    case Action::smallerText: return "letters-smaller";
    case Action::actualSize: return "letters";
    case Action::focusPaneLeft:
    case Action::previousWorkspace: return "arrow-left";
    case Action::focusPaneRight:
    case Action::nextWorkspace: return "arrow-right";
    case Action::goToWaitingSession: return "bell";
    case Action::nextWindow: return "window-over-card";
    case Action::commandPalette: return "command-key";
    case Action::shortcutMap: return "keyboard";
    case Action::renameSession: return "pencil";
    case Action::copySessionID:
    case Action::copy: return "two-pages";
    case Action::paste: return "clipboard";
    case Action::selectAll: return "selection-corners";
    case Action::findInTerminal: return searchSymbol;
    case Action::findPreviousInTerminal: return "chevron-up";
    case Action::about: return "info-circle";
    case Action::checkForUpdates: return "arrow-down-circle";
    case Action::settings: return "gear";
    case Action::quit: return "power";
    default: return "terminal-prompt"; // the numbered go-to actions, answered above
    }
}

std::vector<std::string_view> PaletteRowCell::symbols() {
    // Chiefly the symbols that come from an entry or the waiting mark and not from an action
    // alone; any overlap is removed below.
    std::vector<std::string_view> all{"bent-arrow", "play", "arrows-inward", searchSymbol, waitingSymbol};
    for (Action action : allActions)
        all.push_back(symbol(action));
    // `unique` drops only neighbours that are equal, so the sort must come first: "tag", for
    // instance, is returned for two actions.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// Uses the same size constant as the title label in the constructor; the two must change together.
Pango::FontDescription PaletteRowCell::titleFont() { return Surfaces::systemFont(scaled(titleSize)); }

Pango::FontDescription PaletteRowCell::detailFont() { return Surfaces::systemFont(scaled(detailSize)); }

// One height serves all titles, since they share a font and stay on one line. Only the latest
// interface size is remembered, and a new percentage measures again.
double PaletteRowCell::titleHeight() {
    static std::optional<std::pair<int, double>> cached;
    const int percent = InterfaceSize::shared().scale().percent;
    if (!cached || cached->first != percent) {
        Pango::Layout& layout = measuringLayout();
        layout.set_font_description(titleFont());
        // Clears the width, line limit and ellipsis that `detailHeight` may have left on the
        // shared layout.
        layout.set_width(-1);
        layout.set_height(-1);
        layout.set_ellipsize(Pango::EllipsizeMode::NONE);
        layout.set_text("Ag");
        cached = std::pair{percent, layoutHeight(layout)};
    }
    return cached->second;
}

// What is left from the title's start to the same inset at the right. With scaled lengths of 10
// for the inset, 24 for the chip and 10 after it, a row of 400 leaves 400 - (20 + 24 + 10) = 346,
// from 44 to 390. The floor of 1 matters because Pango takes a width of -1 as no wrapping at all.
double PaletteRowCell::detailWidth(double rowWidth) {
    return std::max(1.0, rowWidth - (2 * scaled(leading) + scaled(PaletteChip::side) + scaled(titleAfterChip)));
}

double PaletteRowCell::detailHeight(const std::string& detail, bool refused, double rowWidth) {
    DetailHeights& heights = detailHeights();
    const int percent = InterfaceSize::shared().scale().percent;
    // Heights hold for one width and one percentage, so a change of either empties both maps.
    // Alternating between two widths would therefore measure everything anew each time.
    if (heights.width != rowWidth || heights.percent != percent) {
        heights.limited.clear();
        heights.unlimited.clear();
        heights.width = rowWidth;
        heights.percent = percent;
    }
    auto& known = refused ? heights.unlimited : heights.limited;
    if (const auto found = known.find(detail); found != known.end())
        return found->second;
    ++heights.measured;
    Pango::Layout& layout = measuringLayout();
    layout.set_font_description(detailFont());
    // Pango wants its own units: 346 becomes 346 * 1024 = 354304.
    layout.set_width(static_cast<int>(std::lround(detailWidth(rowWidth) * PANGO_SCALE)));
    // A negative height is a number of lines for Pango, so -2 allows two before the ellipsis.
    // Without an ellipsis the height has no effect and a reason keeps all its lines.
    layout.set_height(refused ? -1 : -2);
    layout.set_ellipsize(refused ? Pango::EllipsizeMode::NONE : Pango::EllipsizeMode::END);
    layout.set_text(detail);
    return known[detail] = layoutHeight(layout);
}

// Counts real measurements, not requests: a remembered detail adds nothing, and emptying the maps
// doesn't set the count back.
long PaletteRowCell::detailsMeasured() { return detailHeights().measured; }

} // namespace lumvane
