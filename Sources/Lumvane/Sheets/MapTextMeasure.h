#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pangomm/attrlist.h>
#include <pangomm/fontdescription.h>
#include <pangomm/layout.h>

#include "Lumvane/Sheets/PlainLineShaper.h"
#include "LumvaneCore/Commands/ShortcutMapLayout.h"

namespace lumvane {

// Measures the shortcut map's texts in the interface font, set as the map's labels set them: a plain
// text through a `PlainLineShaper` of its font, any other with one off-screen Pango layout. Main
// thread only.
class MapTextMeasure : public ShortcutMapLayout::Measure {
public:
    MapTextMeasure();

    Size line(std::string_view text, const ShortcutMapLayout::Font& font) const override;
    double wrapped(std::string_view text, const ShortcutMapLayout::Font& font, double width) const override;

    static Pango::FontDescription description(const ShortcutMapLayout::Font& font);
    // The font and the extra space after every character, over the whole text.
    static Pango::AttrList attributes(const ShortcutMapLayout::Font& font);
    // That extra space in Pango units.
    static int spacing(const ShortcutMapLayout::Font& font);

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
    // A text on one line: its size in points and its width in Pango units, by which it is known
    // to fit a wider width without wrapping.
    struct Line {
        Size size;
        int width = 0;
    };

    // What is kept of each font asked for: its attributes, made once (a map holds a handful of
    // fonts, and reading a font description anew for each text took near a tenth of measuring it),
    // and the shaper of its plain texts.
    struct Kept {
        ShortcutMapLayout::Font font;
        Pango::AttrList attributes;
        std::unique_ptr<PlainLineShaper> plain;
    };

    static Size points(int width, int height);
    const Line* shapedLine(const Asked& asked, const ShortcutMapLayout::Font& font) const;
    double wrappedHeight(const Asked& asked, const ShortcutMapLayout::Font& font) const;
    // The size of the layout in Pango units and its number of lines.
    std::pair<Line, int> laidOut(const Asked& asked, const ShortcutMapLayout::Font& font) const;
    Kept& kept(const ShortcutMapLayout::Font& font) const;
    void setFont(const ShortcutMapLayout::Font& font) const;

    Glib::RefPtr<Pango::Layout> layout_;
    mutable std::vector<Kept> fonts_;
    // The font whose attributes the layout holds.
    mutable std::optional<ShortcutMapLayout::Font> font_;
    // Most texts of new content were measured for the content before it; a text is measured once
    // on one line (width -1) and again only for a width it does not fit.
    mutable std::unordered_map<Asked, Line, AskedHash> lines_;
    mutable std::unordered_map<Asked, double, AskedHash> heights_;
};

} // namespace lumvane
