/*
 * Turns the daily tiles, quiet sections and note of a ShortcutHelp into lists of positioned
 * pieces, stacking from the top down. build picks the card's width and margin, has tiles or
 * brights place the daily lines, and starts quiet below the height they return; the foot comes
 * last, because its scroll hint depends on the finished document height. The quiet part takes two
 * passes: quietSection measures each section at the origin, QuietColumns splits the sections by
 * those sizes, and placeRun moves the pieces into their column. The measurer is held by reference,
 * so it must outlive the layout.
 */
#include "LumvaneCore/Commands/ShortcutMapLayout.h"

#include <algorithm>
#include <cmath>

#include "LumvaneCore/Commands/QuietColumns.h"
#include "LumvaneCore/Foundation/UnicodeText.h"

namespace lumvane {

namespace {

using Piece = ShortcutMapLayout::Piece;
using Kind = Piece::Kind;

constexpr std::string_view returnSymbol = "↩";
// The return arrow reads small beside letters at the same size.
constexpr double returnGrowth = 11.5 / 11;
// Labels are laid out a little narrower than their frames, so a measured text never wraps later.
constexpr double measuringSlack = 4;
constexpr int mostQuietColumns = 4;

Piece piece(Kind kind, Rect frame) {
    Piece made;
    made.kind = kind;
    made.frame = frame;
    return made;
}

// The font given here should be the one the words were measured with, since the frame was worked
// out from that measurement.
Piece text(Kind kind, Rect frame, std::string words, ShortcutMapLayout::Font font) {
    Piece made = piece(kind, frame);
    made.text = std::move(words);
    made.font = font;
    return made;
}

Piece titled(Piece made, const ShortcutHelp::Line& line) {
    made.label = line.accessibilityLabel();
    made.tooltip = line.scope;
    return made;
}

// Answers 0 for an empty list, since std::max_element would give the end iterator there and it
// must not be dereferenced. A section without lines or heads relies on this.
double widest(const std::vector<double>& widths) {
    return widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
}

} // namespace

// A quiet section's views before they are placed, with the sizes the column split is made from.
struct ShortcutMapLayout::QuietSection {
    // Empty for a section without an object; placeRun then starts its lines at the section's top
    // and adds no heading height.
    std::optional<Piece> head;
    // Runs in step with `titles`: entry n of both belongs to line n, and placeRun reads the two
    // with one index, so a line must always add to both.
    std::vector<Piece> chords;
    std::vector<Piece> titles;
    std::vector<Piece> notes;
    QuietColumns::Section measured;
};

// The slack is taken off before measuring and the result is rounded up with 2 added. A text given
// 200 is measured at 196; if that yields 31.2, the answer is 34. The floor of 1 keeps the measured
// width positive when a column is narrower than the slack.
double ShortcutMapLayout::textHeight(std::string_view words, const Font& font, double width) const {
    return std::ceil(measure_.wrapped(words, font, std::max(width - measuringSlack, 1.0))) + 2;
}

// The tile cap height of 26 is written out again in tiles(), where it sets how far below the caps
// a title starts; change both together.
ShortcutMapLayout::CapMetrics ShortcutMapLayout::baseMetrics(CapSize size) {
    switch (size) {
    case CapSize::tile: return {26, 14, 7};
    case CapSize::bright: return {22, 12, 6};
    case CapSize::foot: break;
    }
    return {18, 11, 4};
}

ShortcutMapLayout::CapMetrics ShortcutMapLayout::metrics(CapSize size) const {
    const CapMetrics base = baseMetrics(size);
    return {scaled(base.height), scaled(base.font), scaled(base.inset)};
}

// Only a cap whose whole text is the return arrow grows: at 100 % a foot cap's 11 becomes 11.5.
// The same font is used for measuring and for the piece, so the cap's width fits the larger arrow.
ShortcutMapLayout::Font ShortcutMapLayout::capFont(std::string_view words, CapSize size) const {
    const double font = metrics(size).font;
    return Font{words == returnSymbol ? font * returnGrowth : font};
}

ShortcutMapLayout::Caps ShortcutMapLayout::caps(const ShortcutHelp::Chord& chord, CapSize size) const {
    const CapMetrics cap = metrics(size);
    Caps row;
    double x = 0;
    // The gap is skipped for the first cap, so a chord without modifiers starts at 0. A cap is
    // never narrower than it is high: at 100 % a bright cap (height 22, inset 6) with text 8 wide
    // needs 20 and becomes 22, while text 13.2 wide gives 25.2, rounded up to 26.
    const auto addCap = [&](const std::string& words, double gap) {
        const Size measured = measure_.line(words, capFont(words, size));
        const double width = std::max(cap.height, std::ceil(measured.width + 2 * cap.inset));
        const double left = x > 0 ? x + gap : x;
        Piece made = text(Kind::cap, Rect(left, 0, width, cap.height), words, capFont(words, size));
        made.capSize = size;
        row.pieces.push_back(std::move(made));
        x = left + width;
    };
    for (const std::string& glyph : chord.modifiers)
        addCap(glyph, scaled(3));
    // The first key stands as close to the modifiers as they do to each other, 3 at 100 %. A slash
    // has 5 on both sides: its own left edge adds the first 5 and the wider gap passed for the
    // following key adds the second.
    for (std::size_t index = 0; index < chord.keys.size(); ++index) {
        if (index > 0) {
            const Font font{cap.font};
            const Size slash = measure_.line("/", font);
            const double left = x > 0 ? x + scaled(3) + scaled(2) : x;
            Piece made = text(Kind::slash, Rect(left, (cap.height - slash.height) / 2, slash.width, slash.height), "/", font);
            made.capSize = size;
            row.pieces.push_back(std::move(made));
            x = left + slash.width;
        }
        addCap(chord.keys[index], index == 0 ? scaled(3) : scaled(3) + scaled(2));
    }
    row.size = Size(x, cap.height);
    return row;
}

std::string ShortcutMapLayout::chordText(const ShortcutHelp::Chord& chord) {
    std::string words;
    for (const std::string& glyph : chord.modifiers)
        words += glyph;
    for (std::size_t index = 0; index < chord.keys.size(); ++index)
        words += (index > 0 ? "/" : "") + chord.keys[index];
    return words;
}

// This must be added to the measured width of chordText, which is measured without extra spacing.
// With scaled(2) equal to 2, one key adds nothing, two keys add 4 and three add 8.
double ShortcutMapLayout::chordSpacing(const ShortcutHelp::Chord& chord) const {
    double spacing = 0;
    // Follows the text in front of each slash, because a slash with nothing before it has no
    // character to carry the leading space and so counts only once.
    std::string before = chordText({chord.modifiers, {}});
    for (std::size_t index = 0; index < chord.keys.size(); ++index) {
        if (index > 0) {
            // The slash's own space after it, and the space before it on the character in front,
            // when there is one.
            spacing += before.empty() ? scaled(2) : 2 * scaled(2);
            before += "/";
        }
        before += chord.keys[index];
    }
    return spacing;
}

// The letter spacing is 6 % of the scaled size, 0.63 at 100 %, so it grows along with the letters.
ShortcutMapLayout::Font ShortcutMapLayout::headingFont() const {
    return Font{scaled(10.5), true, scaled(10.5) * 0.06};
}

// Offsets are added to the frames, so the pieces are expected to be laid out from (0, 0). Each is
// copied first, which leaves the source list as it was.
void ShortcutMapLayout::append(std::vector<Piece>& into, const std::vector<Piece>& pieces, Point offset) {
    for (Piece each : pieces) {
        each.frame.x += offset.x;
        each.frame.y += offset.y;
        into.push_back(std::move(each));
    }
}

double ShortcutMapLayout::tiles(std::span<const ShortcutHelp::Line> lines, Point origin, double width,
                                std::vector<Piece>& into) const {
    if (lines.empty())
        return 0;
    // Caps are laid out before the grid is chosen, because the widest chord is one of the inputs
    // to tilesAcross. The rows are kept and reused when the tiles are placed.
    std::vector<Caps> rows;
    std::vector<double> capWidths;
    for (const auto& line : lines) {
        rows.push_back(caps(line.chord, CapSize::tile));
        capWidths.push_back(rows.back().size.width);
    }
    const int count = static_cast<int>(lines.size());
    const int across =
        ShortcutHelp::tilesAcross(count, width, scaled(10), scaled(140), widest(capWidths), scaled(14));
    // Rounds up so that a partly filled last row counts: 7 tiles at 4 across make (7 + 3) / 4 = 2
    // rows.
    const int down = (count + across - 1) / across;
    // Only the gaps between tiles are taken off. At 100 % with an inner width of 712 and four
    // across, a tile is (712 - 30) / 4 = 170.5 wide and its title gets 142.5.
    const double tileWidth = (width - scaled(10) * (across - 1)) / across;
    const double titleWidth = std::max(tileWidth - 2 * scaled(14), 1.0);
    std::vector<double> heights;
    for (const auto& line : lines)
        heights.push_back(textHeight(line.title, plain(13), titleWidth));
    const double lowest = tileWidth < scaled(200) || across >= 4 ? scaled(80) : scaled(66);
    const double titleTop = scaled(12) + scaled(26) + scaled(9);
    // All tiles share one height, set by the tallest title, so the rows line up. At 100 % a title
    // starts at 47, so a tallest title of 18 needs 47 + 18 + 12 = 77; narrow tiles then take their
    // minimum of 80, wide ones stay at 77.
    const double tileHeight = std::max(lowest, titleTop + widest(heights) + scaled(12));
    for (int index = 0; index < count; ++index) {
        const Point at(origin.x + (tileWidth + scaled(10)) * (index % across),
                       origin.y + (tileHeight + scaled(10)) * (index / across));
        into.push_back(piece(Kind::tile, Rect(at, Size(tileWidth, tileHeight))));
        append(into, rows[index].pieces, Point(at.x + scaled(14), at.y + scaled(12)));
        const auto& line = lines[index];
        into.push_back(titled(text(Kind::title, Rect(at.x + scaled(14), at.y + titleTop, titleWidth, heights[index]),
                                   line.title, plain(13)),
                              line));
    }
    return tileHeight * down + scaled(10) * (down - 1);
}

double ShortcutMapLayout::brights(std::span<const ShortcutHelp::Line> lines, Point origin, double width,
                                  std::vector<Piece>& into) const {
    if (lines.empty())
        return 0;
    const auto count = lines.size();
    // A gap is added to the width because n columns have only n - 1 gaps. At 100 % a width of 728
    // gives 756 / 258, about 2.9, so two columns. The lower bound of 1 also keeps the divisions
    // below from dividing by zero.
    const auto across = static_cast<std::size_t>(
        std::clamp(std::floor((width + scaled(28)) / (scaled(230) + scaled(28))), 1.0, 4.0));
    // Lines fill one column before the next. Five lines in four columns give two each: 2, 2, 1 and
    // none, where the last column starts at index 6, past the end, and its loop does not run.
    const std::size_t each = (count + across - 1) / across;
    const double columnWidth = (width - scaled(28) * static_cast<double>(across - 1)) / static_cast<double>(across);
    double tallest = 0;
    for (std::size_t column = 0; column < across; ++column) {
        const double x = origin.x + (columnWidth + scaled(28)) * static_cast<double>(column);
        double y = origin.y;
        for (std::size_t index = column * each; index < std::min(count, (column + 1) * each); ++index)
            y += placeBright(lines[index], Point(x, y), columnWidth, into);
        tallest = std::max(tallest, y - origin.y);
    }
    return tallest;
}

double ShortcutMapLayout::placeBright(const ShortcutHelp::Line& line, Point at, double width,
                                      std::vector<Piece>& into) const {
    const Caps row = caps(line.chord, CapSize::bright);
    const double titleWidth = std::max(width - row.size.width - scaled(10), 1.0);
    const double height = textHeight(line.title, plain(13), titleWidth);
    // A title taller than 22 at 100 % makes the row grow, while the caps stay centred in the first
    // 30, at the top of the row.
    const double rowHeight = std::max(scaled(30), height + scaled(8));
    append(into, row.pieces, Point(at.x, at.y + (scaled(30) - row.size.height) / 2));
    into.push_back(titled(text(Kind::title,
                               Rect(at.x + row.size.width + scaled(10), at.y + (rowHeight - height) / 2, titleWidth,
                                    height),
                               line.title, plain(13)),
                          line));
    return rowHeight;
}

ShortcutMapLayout::QuietSection ShortcutMapLayout::quietSection(const ShortcutHelp::Section& section,
                                                                double width) const {
    QuietSection made;
    // Gathers the widths of the heading and the notes, which span the whole column instead of
    // standing in its chord or title part; QuietColumns gets their widest separately.
    std::vector<double> heads;
    // An estimate that takes each title as one line. At 100 % a heading, three lines and a note 20
    // high give 18 + 63 + 26 = 107; these steps must match the ones placeRun takes.
    double height = 0;
    if (section.object) {
        const std::string words = UnicodeText::uppercased(title(*section.object));
        const Size size = measure_.line(words, headingFont());
        made.head = text(Kind::heading, Rect(Point(), size), words, headingFont());
        heads.push_back(size.width);
        height += scaled(18);
    }
    std::vector<double> chords;
    std::vector<double> titles;
    for (const auto& line : section.lines) {
        const std::string words = chordText(line.chord);
        const Size chord = measure_.line(words, plain(12));
        Piece chordPiece = text(Kind::chord, Rect(0, 0, chord.width + chordSpacing(line.chord), chord.height), words,
                                plain(12));
        chordPiece.chord = line.chord;
        // Set after measuring, since here the spacing applies only around the slashes and
        // chordSpacing has already added it to the frame's width.
        chordPiece.font.spacing = scaled(2);
        chords.push_back(chordPiece.frame.width);
        made.chords.push_back(std::move(chordPiece));
        // A wrapping label is as wide as its text and the slack it is measured with.
        const Size oneLine = measure_.line(line.title, plain(12.5));
        const Size natural(oneLine.width + measuringSlack, oneLine.height);
        made.titles.push_back(titled(text(Kind::quietTitle, Rect(Point(), natural), line.title, plain(12.5)), line));
        titles.push_back(natural.width);
        height += scaled(21);
    }
    for (const auto& note : section.notes) {
        const double noteWidth = std::min(scaled(320), width);
        const double noteHeight = textHeight(note, plain(11.5), noteWidth);
        made.notes.push_back(text(Kind::note, Rect(0, 0, noteWidth, noteHeight), note, plain(11.5)));
        heads.push_back(noteWidth);
        height += noteHeight + scaled(6);
    }
    made.measured = QuietColumns::Section{height, widest(chords), widest(titles), widest(heads)};
    return made;
}

double ShortcutMapLayout::quiet(std::span<const ShortcutHelp::Section> sections, Point origin, double width,
                                std::vector<Piece>& into) const {
    std::vector<QuietSection> made;
    std::vector<QuietColumns::Section> measured;
    for (const auto& section : sections) {
        made.push_back(quietSection(section, width));
        measured.push_back(made.back().measured);
    }
    double x = origin.x;
    double tallest = 0;
    // The gaps passed here are used again for placing: 12 between chords and titles and 28 between
    // columns, both below, and 14 between sections in placeRun. If they differed, the columns
    // would no longer match the split made for them. `end` is exclusive, and its indices fit both
    // `made` and `measured`, which are filled in step.
    for (const auto& column : QuietColumns::layout(measured, width, mostQuietColumns, scaled(12), scaled(28), scaled(14))) {
        const std::span<const QuietSection> run(made.data() + column.start, column.end - column.start);
        tallest = std::max(tallest, placeRun(run, Point(x, origin.y), width, into));
        const std::span<const QuietColumns::Section> sizes(measured.data() + column.start, column.end - column.start);
        x += QuietColumns::columnWidth(sizes, scaled(12)) + scaled(28);
    }
    return tallest;
}

// One column: its chords share one column of their own, the titles start beside the widest and
// wrap to what is left of the column; a title that wraps makes its line taller than the estimate.
double ShortcutMapLayout::placeRun(std::span<const QuietSection> run, Point origin, double width,
                                   std::vector<Piece>& into) const {
    std::vector<QuietColumns::Section> sizes;
    std::vector<double> chords;
    for (const auto& section : run) {
        sizes.push_back(section.measured);
        chords.push_back(section.measured.chord);
    }
    const double chordColumn = widest(chords);
    // A single column may want more than there is, so it is cut to the available width and the
    // titles take the loss by wrapping.
    const double columnWidth = std::min(QuietColumns::columnWidth(sizes, scaled(12)), width);
    const double titleWidth = std::max(columnWidth - chordColumn - scaled(12), 1.0);
    double y = origin.y;
    for (std::size_t index = 0; index < run.size(); ++index) {
        const QuietSection& section = run[index];
        if (index > 0)
            y += scaled(14);
        if (section.head) {
            append(into, {*section.head}, Point(origin.x, y));
            y += scaled(18);
        }
        for (std::size_t line = 0; line < section.titles.size(); ++line) {
            Piece chord = section.chords[line];
            Piece title = section.titles[line];
            // A short title keeps its natural width. That width includes the measuring slack, so
            // textHeight measures it at its exact one-line width and it does not wrap.
            const double width = std::min(title.frame.width, titleWidth);
            const double height = textHeight(title.text, title.font, width);
            const double rowHeight = std::max(height, scaled(21));
            chord.frame.x = origin.x;
            // The chord is centred in the first 21 at 100 %, not in the whole row, so it stays
            // near the top when the title beside it wraps.
            chord.frame.y = y + (scaled(21) - chord.frame.height) / 2;
            title.frame = Rect(origin.x + chordColumn + scaled(12), y + (rowHeight - height) / 2, width, height);
            into.push_back(std::move(chord));
            into.push_back(std::move(title));
            y += rowHeight;
        }
        for (const Piece& note : section.notes) {
            append(into, {note}, Point(origin.x, y + scaled(6)));
            y += note.frame.height + scaled(6);
        }
    }
    return y - origin.y;
}

// The words are centred on the caps, and the height stays that of the caps, which foot uses to
// place the hint.
ShortcutMapLayout::Caps ShortcutMapLayout::scrollHint() const {
    Caps hint = caps(ShortcutHelp::Chord{{}, {"↑", "↓"}}, CapSize::foot);
    const Font font = plain(11.5);
    const Size words = measure_.line("Scroll for more", font);
    const Rect frame(hint.size.width + scaled(6), (hint.size.height - words.height) / 2, words.width, words.height);
    hint.pieces.push_back(text(Kind::hintWords, frame, "Scroll for more", font));
    hint.size = Size(frame.maxX(), hint.size.height);
    return hint;
}

ShortcutMapLayout::Foot ShortcutMapLayout::foot(const std::optional<std::string>& note, bool scrolls,
                                                double cardWidth) const {
    const double side = scaled(20);
    const double inner = cardWidth - 2 * side;
    const std::optional<Caps> hint = scrolls ? std::optional<Caps>(scrollHint()) : std::nullopt;
    Foot made;
    made.pieces.push_back(piece(Kind::rule, Rect(side, 0, inner, 1)));
    const auto placeHint = [&](Point at) { append(made.pieces, hint->pieces, at); };
    if (!note) {
        if (hint)
            placeHint(Point(side, (scaled(30) - hint->size.height) / 2));
        made.size = Size(cardWidth, scaled(30));
        return made;
    }
    // At 100 % on a card 760 wide, inner is 720; with a hint 120 wide, 588 is left beside it. A
    // note 600 wide on one line then takes the full 720 and the hint goes below, while one of 500
    // shares its row with the hint.
    const double beside = hint ? inner - (hint->size.width + scaled(12)) : inner;
    const bool ownLine = hint && measure_.line(*note, plain(12)).width > beside;
    const double noteWidth = std::max(ownLine ? inner : beside, 1.0);
    const double height = textHeight(*note, plain(12), noteWidth);
    const double rowHeight = std::max(scaled(30), height + scaled(12));
    made.pieces.push_back(text(Kind::footNote, Rect(side, (rowHeight - height) / 2, noteWidth, height), *note, plain(12)));
    double footHeight = rowHeight;
    if (hint && ownLine) {
        // The row leaves at least 6 below the note at 100 %. The hint starts inside that space,
        // and as the foot grows by the hint's full height, 6 remains below the hint.
        placeHint(Point(side, rowHeight - scaled(6)));
        footHeight += hint->size.height;
    } else if (hint) {
        // Stands at the right edge and centred in the first 30 at 100 %, so it keeps its height
        // when the note wraps to more lines.
        placeHint(Point(cardWidth - side - hint->size.width, (scaled(30) - hint->size.height) / 2));
    }
    made.size = Size(cardWidth, footHeight);
    return made;
}

ShortcutMapLayout::Card ShortcutMapLayout::build(const ShortcutHelp& help, Size room) const {
    // Headed sections may spread over several columns and get the wider card; with only the
    // closing section, or none, the card stops at 540 at 100 %.
    const bool headed = std::any_of(help.quiet.begin(), help.quiet.end(),
                                    [](const auto& section) { return section.object.has_value(); });
    const double width = std::max(0.0, std::min(room.width, scaled(headed ? 760 : 540)));
    const bool shortRoom = room.height < scaled(400);
    const double margin = shortRoom ? scaled(16) : scaled(24);
    const double inner = width - 2 * margin;
    Card card;
    const double daily = shortRoom ? brights(help.tiles, Point(margin, margin), inner, card.document)
                                   : tiles(help.tiles, Point(margin, margin), inner, card.document);
    // The rule lies in the middle of the 21 that separate the daily lines from the quiet ones.
    card.document.push_back(piece(Kind::rule, Rect(margin, margin + daily + scaled(21) / 2, inner, 1)));
    const double quietTop = margin + daily + scaled(21);
    const double height = quietTop + quiet(help.quiet, Point(margin, quietTop), inner, card.document) + margin;
    if (help.note) {
        // Measured first without the hint, which comes only when the card then would not fit.
        const bool scrolls = room.height < height + foot(help.note, false, width).size.height;
        card.foot = foot(help.note, scrolls, width);
    } else if (height > room.height) {
        card.foot = foot(std::nullopt, true, width);
    }
    // With a foot the card is capped at the room's height. Without one no cap is needed, because a
    // document taller than the room has been given a foot above.
    card.size = Size(width, card.foot ? std::min(room.height, height + card.foot->size.height) : height);
    card.documentSize = Size(width, height);
    // The same length as an unwrapped quiet line, so one scroll step moves by one such line.
    card.lineScroll = scaled(21);
    return card;
}

} // namespace lumvane
