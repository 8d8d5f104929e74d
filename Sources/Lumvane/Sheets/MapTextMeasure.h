#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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
    // A text in a font at a width in Pango units, -1 for one line.
    struct Asked {
        std::string text;
        double size = 0;
        bool semibold = false;
        double spacing = 0;
        int width = 0;
        friend bool operator==(const Asked&, const Asked&) = default;
    };
    struct AskedHash {
        std::size_t operator()(const Asked& asked) const noexcept;
    };
    // What one layout gave: the size in points, the width in Pango units, by which a text measured
    // on one line is known to fit a wider width without wrapping, and the number of lines.
    struct Measured {
        Size size;
        int width = 0;
        int lines = 1;
    };

    Size measured(std::string_view text, const ShortcutMapLayout::Font& font, int width) const;
    Measured laidOut(const Asked& asked, const ShortcutMapLayout::Font& font) const;
    void setFont(const ShortcutMapLayout::Font& font) const;

    Glib::RefPtr<Pango::Layout> layout_;
    // The attributes of every font the layout was given, made once: a map holds a handful of
    // fonts, and reading a font description anew for each text took near a tenth of measuring
    // it. The layout keeps those of the font it laid out last.
    mutable std::vector<std::pair<ShortcutMapLayout::Font, Pango::AttrList>> fonts_;
    mutable std::optional<ShortcutMapLayout::Font> font_;
    // Most texts of new content were measured for the content before it; a text is laid out once
    // on one line (width -1) and again only for a width it does not fit.
    mutable std::unordered_map<Asked, Measured, AskedHash> known_;
};

} // namespace lumvane
