/*
 * Measures texts on one shared Pango layout that keeps its font, attributes and text between
 * calls, so each measurement sets all three itself. Both methods convert Pango units to points and
 * add to the count of measurements.
 */
#include "Lumvane/Sidebar/TextRuler.h"

#include <cmath>

#include <gtkmm/label.h>

namespace lumvane {

TextRuler& TextRuler::shared() {
    static TextRuler ruler;
    return ruler;
}

// A label's own context, so texts are shaped with the display's font options as labels are.
TextRuler::TextRuler() {
    Gtk::Label probe;
    layout_ = Pango::Layout::create(probe.get_pango_context());
}

double TextRuler::width(std::string_view text, const Pango::FontDescription& font, bool tabularDigits) {
    ++measured_;
    layout_->set_font_description(font);
    PangoAttrList* attributes = pango_attr_list_new();
    if (tabularDigits)
        pango_attr_list_insert(attributes, pango_attr_font_features_new("tnum"));
    pango_layout_set_attributes(layout_->gobj(), attributes);
    // The layout holds its own reference to the list, so the one made here is given back.
    pango_attr_list_unref(attributes);
    layout_->set_text(std::string(text));
    int width = 0, height = 0;
    layout_->get_size(width, height);
    // 10500 units over 1024 is about 10.25, which becomes 11.
    return std::ceil(static_cast<double>(width) / PANGO_SCALE);
}

double TextRuler::averageCharacter(const Pango::FontDescription& font) {
    ++measured_;
    layout_->set_font_description(font);
    // Clears the digit feature an earlier width() may have left.
    pango_layout_set_attributes(layout_->gobj(), nullptr);
    layout_->set_text("abcdefghijklmnopqrstuvwxyz");
    int width = 0, height = 0;
    layout_->get_size(width, height);
    return static_cast<double>(width) / PANGO_SCALE / 26;
}

} // namespace lumvane
