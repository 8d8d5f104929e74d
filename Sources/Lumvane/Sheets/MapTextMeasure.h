#pragma once

#include <pangomm/attrlist.h>
#include <pangomm/fontdescription.h>
#include <pangomm/layout.h>

#include "LumvaneCore/Commands/ShortcutMapLayout.h"

namespace lumvane {

// Measures the shortcut map's texts with one off-screen Pango layout in the interface font, set as
// the map's labels set them. Main thread only.
class MapTextMeasure : public ShortcutMapLayout::Measure {
public:
    MapTextMeasure();

    Size line(std::string_view text, const ShortcutMapLayout::Font& font) const override;
    double wrapped(std::string_view text, const ShortcutMapLayout::Font& font, double width) const override;

    static Pango::FontDescription description(const ShortcutMapLayout::Font& font);
    // The font and the extra space after every character, over the whole text.
    static Pango::AttrList attributes(const ShortcutMapLayout::Font& font);

private:
    Size measured(std::string_view text, const ShortcutMapLayout::Font& font, int width) const;

    Glib::RefPtr<Pango::Layout> layout_;
};

} // namespace lumvane
