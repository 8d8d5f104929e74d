/*
 * Fills a caller's box with a right-aligned word and a key badge, keeping no state; the caller
 * owns the widgets and calls build() once per box, as it appends them.
 */
#include "Lumvane/Sheets/SheetFoot.h"

#include <cmath>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

// Lengths at 100 %.
constexpr double wordText = 11;
constexpr double wordBeforeKey = 8;
constexpr double trailingInset = 20;

} // namespace

void SheetFoot::build(Gtk::Box& foot, Gtk::Label& word, Gtk::Widget& key, const std::string& text) {
    Surfaces::font(word, InterfaceSize::shared().scale().scaled(wordText));
    Surfaces::ink(word, Surfaces::label(1));
    word.set_text(text);
    // The word takes all the spare width, and xalign 1 pushes its text against the badge.
    word.set_hexpand(true);
    word.set_xalign(1);
    word.set_margin_end(whole(scaled(wordBeforeKey)));
    key.set_valign(Gtk::Align::CENTER);
    key.set_margin_end(whole(scaled(trailingInset)));
    foot.set_size_request(-1, whole(scaled(height)));
    foot.append(word);
    foot.append(key);
}

} // namespace lumvane
