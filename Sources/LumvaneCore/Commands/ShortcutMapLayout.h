#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "LumvaneCore/Commands/ShortcutHelp.h"
#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/Foundation/Size.h"
#include "LumvaneCore/State/InterfaceScale.h"

namespace lumvane {

// Where every part of the shortcut map's card stands for one content, room and interface size: the
// scrolling document (tiles or bright rows, a rule, the quiet sections in columns), the foot with
// the note and the scroll hint, and the card's size. Frames are in the document's or the foot's
// own coordinates, y growing downward; the views are then made from these pieces as they stand.
// Texts are measured through `Measure`, so the layout is worked out the same way on screen and in
// the tests. Lengths are given at 100 % and pass through the scale; the rules are one point high.
class ShortcutMapLayout {
public:
    // How a text is set: its size in points (scaled already), its weight and the extra space after
    // every character.
    struct Font {
        double size = 0;
        bool semibold = false;
        double spacing = 0;
        friend bool operator==(const Font&, const Font&) = default;
    };

    // Measures texts in the interface font.
    class Measure {
    public:
        virtual ~Measure() = default;
        // The text on one line.
        virtual Size line(std::string_view text, const Font& font) const = 0;
        // The height of the text wrapped to the width.
        virtual double wrapped(std::string_view text, const Font& font, double width) const = 0;
    };

    // The three sizes of key caps: in the tiles, in the bright rows of a short room, in the hint.
    enum class CapSize { tile, bright, foot };
    struct CapMetrics {
        double height = 0; // of the cap and of its row
        double font = 0;   // of its text and of the slash between two keys
        double inset = 0;  // beside its text
    };

    // One view of the card.
    struct Piece {
        enum class Kind {
            tile,      // a rounded fill behind a daily line
            rule,      // a hairline
            cap,       // a key cap: `text` at `capSize`
            slash,     // the "/" between two caps
            title,     // a daily line's title, wrapping
            quietTitle,
            note,      // a quiet section's note, wrapping
            chord,     // a quiet line's chord as text: `chord`, each slash `font.spacing` clear of its neighbours
            heading,   // a section's heading in upper case
            footNote,  // the content's note in the foot, wrapping
            hintWords, // "Scroll for more"
        };
        Kind kind = Kind::rule;
        Rect frame;
        std::string text;
        Font font;
        CapSize capSize = CapSize::tile;
        ShortcutHelp::Chord chord;
        // A title's spoken label and tooltip.
        std::optional<std::string> label;
        std::optional<std::string> tooltip;
    };

    struct Foot {
        std::vector<Piece> pieces;
        Size size;
    };

    // The card's content for a room.
    struct Card {
        std::vector<Piece> document;
        Size documentSize;
        std::optional<Foot> foot;
        Size size;
        double lineScroll = 0;
    };

    ShortcutMapLayout(const Measure& measure, InterfaceScale scale) : measure_(measure), scale_(scale) {}

    Card build(const ShortcutHelp& help, Size room) const;

    // The daily lines as tiles, or as bright rows in a short room; answer the height used.
    double tiles(std::span<const ShortcutHelp::Line> lines, Point origin, double width, std::vector<Piece>& into) const;
    double brights(std::span<const ShortcutHelp::Line> lines, Point origin, double width,
                   std::vector<Piece>& into) const;
    // The quiet sections in up to four columns balanced by height; answers the height used.
    double quiet(std::span<const ShortcutHelp::Section> sections, Point origin, double width,
                 std::vector<Piece>& into) const;
    Foot foot(const std::optional<std::string>& note, bool scrolls, double cardWidth) const;

    // The chord's caps in a row from (0, 0), slashes between its keys; the row's size.
    struct Caps {
        std::vector<Piece> pieces;
        Size size;
    };
    Caps caps(const ShortcutHelp::Chord& chord, CapSize size) const;
    // The up and down caps and their words.
    Caps scrollHint() const;
    // At 100 %, and scaled.
    static CapMetrics baseMetrics(CapSize size);
    CapMetrics metrics(CapSize size) const;
    // A cap's text font: the return arrow stands larger than other texts of its size.
    Font capFont(std::string_view text, CapSize size) const;

    // The chord as one line of text: the glyphs, the first key, then "/" and each further key.
    static std::string chordText(const ShortcutHelp::Chord& chord);
    // The extra space of the chord's text: each slash stands clear of its neighbours on both sides.
    double chordSpacing(const ShortcutHelp::Chord& chord) const;
    Font headingFont() const;

    // The height a text takes wrapped to a width: measured a little narrower than it is given,
    // rounded up, with room for the label's own margin.
    double textHeight(std::string_view text, const Font& font, double width) const;

    double scaled(double length) const { return scale_.scaled(length); }

private:
    struct QuietSection;
    QuietSection quietSection(const ShortcutHelp::Section& section, double width) const;
    double placeRun(std::span<const QuietSection> run, Point origin, double width, std::vector<Piece>& into) const;
    double placeBright(const ShortcutHelp::Line& line, Point at, double width, std::vector<Piece>& into) const;
    Font plain(double size) const { return Font{scaled(size)}; }
    static void append(std::vector<Piece>& into, const std::vector<Piece>& pieces, Point offset);

    const Measure& measure_;
    InterfaceScale scale_;
};

} // namespace lumvane
