#include "Lumvane/Sheets/MapTextMeasure.h"

#include <algorithm>
#include <cmath>

#include <gtkmm/label.h>

#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

MapTextMeasure::MapTextMeasure() {
    Gtk::Label probe;
    layout_ = Pango::Layout::create(probe.get_pango_context());
    layout_->set_wrap(Pango::WrapMode::WORD_CHAR);
}

Pango::FontDescription MapTextMeasure::description(const ShortcutMapLayout::Font& font) {
    return Surfaces::systemFont(font.size, font.semibold ? Pango::Weight::SEMIBOLD : Pango::Weight::NORMAL);
}

Pango::AttrList MapTextMeasure::attributes(const ShortcutMapLayout::Font& font) {
    Pango::AttrList list;
    auto described = Pango::Attribute::create_attr_font_desc(description(font));
    list.insert(described);
    if (font.spacing != 0) {
        auto spacing = Pango::Attribute::create_attr_letter_spacing(static_cast<int>(std::lround(font.spacing * PANGO_SCALE)));
        list.insert(spacing);
    }
    return list;
}

std::size_t MapTextMeasure::AskedHash::operator()(const Asked& asked) const noexcept {
    std::size_t seed = std::hash<std::string>{}(asked.text);
    hashCombine(seed, asked.size);
    hashCombine(seed, asked.semibold);
    hashCombine(seed, asked.spacing);
    hashCombine(seed, asked.width);
    return seed;
}

Size MapTextMeasure::measured(std::string_view text, const ShortcutMapLayout::Font& font, int width) const {
    Asked asked{std::string(text), font.size, font.semibold, font.spacing, -1};
    const auto line = known_.find(asked);
    if (line != known_.end() && line->second.width <= width)
        return line->second.size;
    asked.width = width;
    if (const auto found = known_.find(asked); found != known_.end())
        return found->second.size;
    const Measured made = laidOut(asked, font);
    // A text that stayed on one line at a width is the text on one line.
    if (made.lines == 1 && width >= 0)
        known_.emplace(Asked{asked.text, font.size, font.semibold, font.spacing, -1}, made);
    known_.emplace(std::move(asked), made);
    return made.size;
}

void MapTextMeasure::setFont(const ShortcutMapLayout::Font& font) const {
    if (font_ == font)
        return;
    auto known = std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& each) { return each.first == font; });
    if (known == fonts_.end())
        known = fonts_.emplace(fonts_.end(), font, attributes(font));
    layout_->set_attributes(known->second);
    font_ = font;
}

MapTextMeasure::Measured MapTextMeasure::laidOut(const Asked& asked, const ShortcutMapLayout::Font& font) const {
    layout_->set_width(asked.width);
    setFont(font);
    layout_->set_text(Glib::ustring(asked.text));
    int w = 0, h = 0;
    layout_->get_size(w, h);
    return {Size(std::ceil(static_cast<double>(w) / PANGO_SCALE), std::ceil(static_cast<double>(h) / PANGO_SCALE)), w,
            layout_->get_line_count()};
}

Size MapTextMeasure::line(std::string_view text, const ShortcutMapLayout::Font& font) const {
    return measured(text, font, -1);
}

double MapTextMeasure::wrapped(std::string_view text, const ShortcutMapLayout::Font& font, double width) const {
    return measured(text, font, static_cast<int>(std::floor(width * PANGO_SCALE))).height;
}

} // namespace lumvane
