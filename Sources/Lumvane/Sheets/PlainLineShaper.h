#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <pango/pango.h>
#include <pangomm/attrlist.h>
#include <pangomm/context.h>
#include <pangomm/layout.h>

namespace lumvane {

// Measures a text on one line as a Pango layout in one font would, without making the layout, when
// the text is plain: left to right, Latin letters and common signs only, every character in the
// font Pango picks for it. HarfBuzz shapes it with the font, language and script Pango gives such a
// text and the advances are added as Pango adds them, with the letter spacing between characters. A layout costs four to five
// times its shaping (itemising, breaking, its shaping wrapper) and most texts of the interface are
// this plain. Each script is probed once, both ways: when the two disagree (a setting of the font
// or the context that this shortcut does not follow), every text of that script goes to a layout.
// Main thread only.
class PlainLineShaper {
public:
    // The texts are measured in `context` with `attributes`, whose letter spacing is `spacing` Pango
    // units.
    PlainLineShaper(Glib::RefPtr<Pango::Context> context, Pango::AttrList attributes, int spacing);
    ~PlainLineShaper();
    PlainLineShaper(const PlainLineShaper&) = delete;
    PlainLineShaper& operator=(const PlainLineShaper&) = delete;

    // In Pango units, as `Pango::Layout::get_size` gives them.
    struct Line {
        int width = 0;
        int height = 0;
    };
    // Nothing when the text needs a layout.
    std::optional<Line> line(std::string_view text);
    // The height of the text wrapped to `width` Pango units as a layout wrapping words, and words
    // only when they are longer than a line, would wrap it; nothing when the text needs a layout,
    // or a word must be cut or a break would add a hyphen. Letters are not spaced.
    std::optional<int> wrappedHeight(std::string_view text, int width);

private:
    // What Pango gives the texts of one script: the font, language and script of its one item and
    // the height of its one line.
    struct Item {
        bool probed = false;
        PangoFont* font = nullptr;
        hb_script_t script = HB_SCRIPT_INVALID;
        hb_language_t language = nullptr;
        PangoLanguage* pangoLanguage = nullptr;
        int height = 0;
    };

    const Item* plainItem(std::string_view text);
    Item* itemFor(bool latin);
    void probe(Item& item, const char* sample);
    void probeLaidOut(Item& item, const char* sample);
    void adopt(Item& item, const PangoAnalysis& analysis, const char* sample, int width, int height);
    std::optional<int> shapedWidth(std::string_view text, const Item& item);
    int advance(const hb_glyph_position_t& position) const;
    // Each character's share of the width shaped last, a cluster's shared evenly between them.
    void characterWidths(std::string_view text);
    std::optional<int> lineCount(int width) const;

    Glib::RefPtr<Pango::Context> context_;
    Pango::AttrList attributes_;
    int spacing_ = 0;
    bool rounds_ = true;
    Item latin_;
    Item common_;
    hb_buffer_t* buffer_ = nullptr;
    std::vector<int> widths_;
    std::vector<PangoLogAttr> breaks_;
};

} // namespace lumvane
