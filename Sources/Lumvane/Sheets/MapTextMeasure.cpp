/*
 * Answers how large a text is in a given font, from caches first and from shaping only when they
 * miss. Both `line` and `wrapped` build an `Asked` key and try `shapedLine`, which looks in
 * `lines_` and then asks the font's plain shaper. Texts the shaper declines go through `laidOut`,
 * which loads the one shared layout with width, font and text. Sizes are computed in Pango units
 * and handed out in whole points. The caches and the layout change inside const methods and hold
 * no lock, so calls must not overlap.
 */
#include "Lumvane/Sheets/MapTextMeasure.h"

#include <algorithm>
#include <cmath>

#include <gtkmm/label.h>

#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

MapTextMeasure::MapTextMeasure() {
    Gtk::Label probe;
    // The layout holds its own reference to the context, so it outlives the probe label, which is
    // gone when the constructor returns.
    layout_ = Pango::Layout::create(probe.get_pango_context());
    // Lines break between words, and inside a word only where it is too long for the width by
    // itself.
    layout_->set_wrap(Pango::WrapMode::WORD_CHAR);
}

Pango::FontDescription MapTextMeasure::description(const ShortcutMapLayout::Font& font) {
    return Surfaces::systemFont(font.size, font.semibold ? Pango::Weight::SEMIBOLD : Pango::Weight::NORMAL);
}

int MapTextMeasure::spacing(const ShortcutMapLayout::Font& font) {
    // Rounded to the nearest unit: 0.2 points is 204.8 units and becomes 205.
    return static_cast<int>(std::lround(font.spacing * PANGO_SCALE));
}

Pango::AttrList MapTextMeasure::attributes(const ShortcutMapLayout::Font& font) {
    Pango::AttrList list;
    auto described = Pango::Attribute::create_attr_font_desc(description(font));
    list.insert(described);
    if (font.spacing != 0) {
        auto spaced = Pango::Attribute::create_attr_letter_spacing(spacing(font));
        list.insert(spaced);
    }
    return list;
}

std::size_t MapTextMeasure::AskedHash::operator()(const Asked& asked) const noexcept {
    // Covers the same five fields as the defaulted equality, so a text at -1 and at a real width
    // are separate keys.
    std::size_t seed = std::hash<std::string>{}(asked.text);
    hashCombine(seed, asked.size);
    hashCombine(seed, asked.semibold);
    hashCombine(seed, asked.spacing);
    hashCombine(seed, asked.width);
    return seed;
}

// Pango units, rounded up to whole points.
Size MapTextMeasure::points(int width, int height) {
    // One unit over a point already costs a whole one: 10241 / 1024 is just above 10 and gives 11.
    return Size(std::ceil(static_cast<double>(width) / PANGO_SCALE), std::ceil(static_cast<double>(height) / PANGO_SCALE));
}

// The text on one line as measured before or as its font's plain shaper measures it; nothing when
// only a layout can tell.
const MapTextMeasure::Line* MapTextMeasure::shapedLine(const Asked& asked, const ShortcutMapLayout::Font& font) const {
    if (const auto known = lines_.find(asked); known != lines_.end())
        return &known->second;
    const auto plain = kept(font).plain->line(asked.text);
    if (!plain)
        return nullptr;
    const Line made{points(plain->width, plain->height), plain->width};
    // References to elements of an unordered_map survive rehashing, so the returned pointer stays
    // good while further texts are added.
    return &lines_.emplace(asked, made).first->second;
}

// The height at a width, by the plain shaper when it can break the text and else by a layout.
double MapTextMeasure::wrappedHeight(const Asked& asked, const ShortcutMapLayout::Font& font) const {
    if (const auto known = heights_.find(asked); known != heights_.end())
        return known->second;
    double height = 0;
    if (const auto plain = kept(font).plain->wrappedHeight(asked.text, asked.width)) {
        // Only the height is wanted here, so the width goes in as 0.
        height = points(0, *plain).height;
    } else {
        const auto [made, lines] = laidOut(asked, font);
        height = made.size.height;
        // A text that stayed on one line at a width is the text on one line.
        if (lines == 1)
            lines_.emplace(Asked{asked.text, asked.size, asked.semibold, asked.spacing, -1}, made);
    }
    heights_.emplace(asked, height);
    return height;
}

MapTextMeasure::Kept& MapTextMeasure::kept(const ShortcutMapLayout::Font& font) const {
    const auto known = std::find_if(fonts_.begin(), fonts_.end(), [&](const Kept& each) { return each.font == font; });
    if (known != fonts_.end())
        return *known;
    // Adding a font can move the others in the vector, so a reference from an earlier call must
    // not be held across this one.
    Kept& made = fonts_.emplace_back(Kept{font, attributes(font), nullptr});
    made.plain = std::make_unique<PlainLineShaper>(layout_->get_context(), made.attributes, spacing(font));
    return made;
}

void MapTextMeasure::setFont(const ShortcutMapLayout::Font& font) const {
    if (font_ == font)
        return;
    layout_->set_attributes(kept(font).attributes);
    font_ = font;
}

std::pair<MapTextMeasure::Line, int> MapTextMeasure::laidOut(const Asked& asked, const ShortcutMapLayout::Font& font) const {
    // Each call sets width, font and text before asking for the size, so nothing from the text
    // measured before remains. A width of -1 turns wrapping off.
    layout_->set_width(asked.width);
    setFont(font);
    layout_->set_text(Glib::ustring(asked.text));
    int w = 0, h = 0;
    layout_->get_size(w, h);
    const Line made{points(w, h), w};
    return {made, layout_->get_line_count()};
}

Size MapTextMeasure::line(std::string_view text, const ShortcutMapLayout::Font& font) const {
    const Asked asked{std::string(text), font.size, font.semibold, font.spacing, -1};
    if (const Line* shaped = shapedLine(asked, font))
        return shaped->size;
    const Line made = laidOut(asked, font).first;
    lines_.emplace(asked, made);
    return made.size;
}

double MapTextMeasure::wrapped(std::string_view text, const ShortcutMapLayout::Font& font, double width) const {
    Asked asked{std::string(text), font.size, font.semibold, font.spacing, -1};
    const Line* line = shapedLine(asked, font);
    // Rounded down so that the text is never given more room than the caller has.
    asked.width = static_cast<int>(std::floor(width * PANGO_SCALE));
    // The comparison is in Pango units, not in the rounded points: a line of 10241 units does not
    // fit 10240, while one of exactly 10240 does and needs no wrapping.
    return line && line->width <= asked.width ? line->size.height : wrappedHeight(asked, font);
}

} // namespace lumvane
