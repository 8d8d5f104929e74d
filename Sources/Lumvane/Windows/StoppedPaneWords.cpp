/*
 * Stacks a mark, a heading, an optional sentence and an optional key hint in a centred column.
 * `make` builds the column with lengths scaled at that moment, and `fit` later rewraps the
 * sentence to a new width and measures the result. The two are tied by a flag that `wrapWithin`
 * leaves on the sentence's label, so `fit` finds it without a kept pointer.
 */
#include "Lumvane/Windows/StoppedPaneWords.h"

#include <algorithm>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/ChordBadge.h"
#include "Lumvane/Windows/Artwork.h"
#include "Lumvane/Windows/ManualLayout.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

// Only its presence counts: the stored 1 is a non-null marker, not a width.
constexpr const char* sentenceWidthKey = "lumvane-stopped-sentence-width";


Gtk::Box* column() {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, static_cast<int>(scaled(8)));
    box->set_halign(Gtk::Align::CENTER);
    return box;
}

// The width is held to at least 1 and loses its fraction: 239.7 gives 239, while 0 or -5 gives 1.
// A negative never reaches GTK, where -1 means no width request.
void wrapWithin(Gtk::Label& label, double width) {
    const int across = static_cast<int>(std::max(width, 1.0));
    label.set_size_request(across, -1);
    label.set_max_width_chars(-1);
    g_object_set_data(G_OBJECT(label.gobj()), sentenceWidthKey, GINT_TO_POINTER(1));
}

} // namespace

Gtk::Box* StoppedPaneWords::hint(const EmptyPane::Start& start) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::HORIZONTAL, static_cast<int>(scaled(8)));
    row->set_halign(Gtk::Align::CENTER);
    auto* title = Gtk::make_managed<Gtk::Label>(start.title);
    Surfaces::font(*title, scaled(11));
    Surfaces::ink(*title, Surfaces::label(2));
    // A hint whose key has no cap in this layout still shows its (empty) badge.
    auto* keys = Gtk::make_managed<ChordBadge>(start.keys, &SurfacePalette::helpBadgeFill, Surfaces::label(0));
    row->append(*title);
    row->append(*keys);
    return row;
}

Gtk::Widget* StoppedPaneWords::mark(const std::string& name) {
    auto* glyph = Gtk::make_managed<Glyph>();
    if (!glyph->show("mark-white.svg", scaled(markWidthAt100), scaled(markHeightAt100))) {
        // The glyph has no parent yet that would destroy it, so it is deleted here; on null,
        // `make` leaves the mark out.
        delete glyph;
        Diagnostics::record(Diagnostics::resourceMissing("mark-white.svg", Diagnostics::Category::session, Artwork::path("")));
        return nullptr;
    }
    glyph->setTint(Surfaces::label(2));
    glyph->set_halign(Gtk::Align::CENTER);
    Surfaces::accessibleLabel(*glyph, name);
    return glyph;
}

Gtk::Box* StoppedPaneWords::make(const std::string& heading, const std::optional<std::string>& sentence,
                                 const std::optional<EmptyPane::Start>& press, std::optional<double> width) {
    auto* words = column();
    if (auto* shown = mark(heading))
        words->append(*shown);
    auto* title = Gtk::make_managed<Gtk::Label>(heading);
    Surfaces::font(*title, scaled(15));
    Surfaces::ink(*title, Surfaces::label(0));
    words->append(*title);
    if (sentence) {
        auto* line = Gtk::make_managed<Gtk::Label>(*sentence);
        Surfaces::font(*line, scaled(11));
        Surfaces::ink(*line, Surfaces::label(1));
        line->set_justify(Gtk::Justification::CENTER);
        // Without a width the sentence is neither wrapped nor flagged, so `fit` passes it over.
        if (width) {
            line->set_wrap(true);
            line->set_wrap_mode(Pango::WrapMode::WORD_CHAR);
            wrapWithin(*line, *width);
        }
        words->append(*line);
    }
    if (press)
        words->append(*hint(*press));
    return words;
}

// Looks only at the box's direct children, so the label inside the hint's row is not visited; the
// heading is visited but carries no flag. A view that is not a box is only measured.
Size StoppedPaneWords::fit(Gtk::Widget& view, double width) {
    if (auto* box = dynamic_cast<Gtk::Box*>(&view))
        for (Gtk::Widget* child = box->get_first_child(); child != nullptr; child = child->get_next_sibling())
            if (auto* label = dynamic_cast<Gtk::Label*>(child);
                label != nullptr && g_object_get_data(G_OBJECT(label->gobj()), sentenceWidthKey) != nullptr)
                wrapWithin(*label, width);
    return ManualLayout::fitting(view);
}

} // namespace lumvane
