/*
 * Pins the geometry of a card that lists keyboard shortcuts, as flat lists of pieces with a kind
 * and a frame. Building a card picks its width and margin from the help content and the room, then
 * places tiles or bright rows, a rule, quiet sections and, when needed, a foot. The tests also
 * call those steps directly with an origin, a width and a list that receives the pieces; the
 * returned height tells how much was used. A fixed text measure replaces real fonts, so expected
 * frames can be worked out by hand.
 */
#include "LumvaneCore/Commands/ShortcutMapLayout.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "LumvaneCore/Foundation/UnicodeText.h"

using namespace lumvane;

namespace {

using MapLayout = ShortcutMapLayout;
using Piece = MapLayout::Piece;
using Kind = Piece::Kind;
using Chord = ShortcutHelp::Chord;

// Every character is half its font size wide plus its spacing; a line is the size + 4 high, and a
// wrapped text takes as many lines as its one-line width needs.
class FixedAdvance : public MapLayout::Measure {
public:
    Size line(std::string_view text, const MapLayout::Font& font) const override {
        const auto characters = static_cast<double>(UnicodeText::graphemeCount(text));
        return Size(characters * (font.size / 2 + font.spacing), font.size + 4);
    }
    double wrapped(std::string_view text, const MapLayout::Font& font, double width) const override {
        // The floor of one line gives an empty text the height of a line instead of 0.
        return std::max(1.0, std::ceil(line(text, font).width / width)) * (font.size + 4);
    }
};

// One measure serves every layout built here, and being at namespace scope it outlives the layouts
// that the tests create.
const FixedAdvance measure;

// Starts from a real help object and empties its note, tiles and quiet sections, so a test sees
// just the parts it puts in.
ShortcutHelp content() {
    ShortcutHelp help(Keymap::standard(), std::nullopt, false, false, {}, KeyLabels::ansi());
    help.note.reset();
    help.tiles.clear();
    help.quiet.clear();
    return help;
}

// The default chord of one modifier and one key yields two caps, which the tests rely on when they
// take caps[1] as the last cap of the first line.
ShortcutHelp::Line line(std::string title, Chord chord = {{"⌘"}, {"T"}}) {
    ShortcutHelp::Line made;
    made.chord = std::move(chord);
    made.title = std::move(title);
    return made;
}

// An object gives the section a heading; std::nullopt leaves it without one, which changes both
// the card width and where the first line starts.
ShortcutHelp::Section section(std::optional<ShortcutHelp::Object> object, std::vector<ShortcutHelp::Line> lines,
                              std::vector<std::string> notes = {}) {
    return ShortcutHelp::Section{object, std::move(lines), std::move(notes)};
}

// The copy keeps the order in which the layout added the pieces, so front(), back() and indexes in
// the tests refer to that order.
std::vector<Piece> of(const std::vector<Piece>& pieces, Kind kind) {
    std::vector<Piece> found;
    std::copy_if(pieces.begin(), pieces.end(), std::back_inserter(found),
                 [kind](const Piece& piece) { return piece.kind == kind; });
    return found;
}

// Counts columns by distinct left edges. The comparison is exact, so pieces of one column must get
// the very same x, not one that differs by rounding.
std::set<double> columns(const std::vector<Piece>& pieces) {
    std::set<double> xs;
    for (const Piece& piece : pieces)
        xs.insert(piece.frame.x);
    return xs;
}

MapLayout at100() { return MapLayout(measure, InterfaceScale{}); }

} // namespace

TEST(ShortcutMapLayoutTests, CardWidthFollowsHeadingsAndRoom) {
    struct Case {
        const char* what;
        std::vector<ShortcutHelp::Section> quiet;
        double roomWidth;
        double width;
    };
    // One headed section anywhere widens the card from 540 to 760. The room caps either width, and
    // a negative room counts as 0. The document has to follow the card, or it would be cut at the
    // side.
    const Case cases[] = {
        {"no quiet sections", {}, 1200, 540},
        {"sections without a heading", {section(std::nullopt, {line("Quit")})}, 1200, 540},
        {"one heading anywhere",
         {section(std::nullopt, {line("Quit")}), section(ShortcutHelp::Object::go, {line("Next")})},
         1200,
         760},
        {"a narrow room", {section(ShortcutHelp::Object::go, {line("Next")})}, 500, 500},
        {"no room at all", {}, -10, 0},
    };
    for (const Case& c : cases) {
        ShortcutHelp help = content();
        help.quiet = c.quiet;
        const auto card = at100().build(help, Size(c.roomWidth, 900));
        EXPECT_EQ(card.size.width, c.width) << c.what;
        EXPECT_EQ(card.documentSize.width, c.width) << c.what;
    }
}

TEST(ShortcutMapLayoutTests, ShortRoomsTakeTheSmallMarginAndBrightRows) {
    ShortcutHelp help = content();
    // Two tiles are enough, since the choice between tiles and bright rows hangs on the room's
    // height: 399 is short and 400 is not.
    help.tiles = {line("New session"), line("Close")};
    struct Case {
        double roomHeight;
        double capX;
        MapLayout::CapSize caps;
        bool tiles;
    };
    // Bright rows start at the margin of 16; a tile's caps stand 14 inside a tile at the margin of 24.
    for (const Case& c : {Case{399, 16, MapLayout::CapSize::bright, false}, Case{400, 24 + 14, MapLayout::CapSize::tile, true}}) {
        const auto card = at100().build(help, Size(1000, c.roomHeight));
        const auto caps = of(card.document, Kind::cap);
        ASSERT_FALSE(caps.empty());
        EXPECT_EQ(caps.front().capSize, c.caps) << c.roomHeight;
        EXPECT_EQ(caps.front().frame.x, c.capX) << c.roomHeight;
        EXPECT_EQ(of(card.document, Kind::tile).empty(), !c.tiles) << c.roomHeight;
    }
}

TEST(ShortcutMapLayoutTests, TilesStandFourFiveOrFewerAcrossByWidthAndCaps) {
    const Chord wide{{"⌃", "⌥", "⇧", "⌘"}, {"Something long", "Another long"}};
    struct Case {
        const char* what;
        int count;
        double width;
        Chord chord;
        std::size_t across;
        std::size_t rows;
    };
    // The widths 712 and 492 are the cards of 760 and 540 less two margins of 24. With gaps of 10,
    // a quarter of 712 is (712 - 30) / 4 = 170.5, but a quarter of 492 is 115.5, under 140, so
    // five tiles go to two columns. Exactly four tiles stay in one row, even at 67.5 wide.
    const Case cases[] = {
        {"four tiles in a narrow room", 4, 300, {{"⌘"}, {"T"}}, 4, 1},
        {"five tiles in the wide card", 5, 712, {{"⌘"}, {"T"}}, 4, 2},
        {"five tiles whose quarter is under 140", 5, 492, {{"⌘"}, {"T"}}, 2, 3},
        {"five tiles whose caps fill no quarter", 5, 712, {{"⌘"}, {"Something much longer"}}, 2, 3},
        {"five tiles whose caps fill no half", 5, 712, wide, 1, 5},
    };
    for (const Case& c : cases) {
        std::vector<ShortcutHelp::Line> lines(static_cast<std::size_t>(c.count), line("Title", c.chord));
        std::vector<Piece> pieces;
        // The origin is not 0, so a frame that forgot to add it would fail the check of the last
        // tile's x.
        const double height = at100().tiles(lines, Point(24, 24), c.width, pieces);
        const auto tiles = of(pieces, Kind::tile);
        ASSERT_EQ(tiles.size(), static_cast<std::size_t>(c.count)) << c.what;
        EXPECT_EQ(columns(tiles).size(), c.across) << c.what;
        std::set<double> rows;
        for (const Piece& tile : tiles)
            rows.insert(tile.frame.y);
        EXPECT_EQ(rows.size(), c.rows) << c.what;
        const double tileHeight = tiles.front().frame.height;
        // The gap of 10 stands between rows and not after the last: three rows give three tile
        // heights and 20. The height of the first tile can stand for the rest because the lines
        // are alike.
        EXPECT_DOUBLE_EQ(height, tileHeight * c.rows + 10 * (c.rows - 1)) << c.what;
        // Rows fill first: five tiles in four columns leave the last alone at the left.
        const double step = tiles.front().frame.width + 10;
        EXPECT_DOUBLE_EQ(tiles.back().frame.x, 24 + step * static_cast<double>((c.count - 1) % c.across)) << c.what;
    }
}

TEST(ShortcutMapLayoutTests, TilesPlaceCapsAndTitleInsideAndGrowForLongTitles) {
    // Two lines make two columns, and the long second title shows that the first tile grows along
    // with its neighbour.
    std::vector<ShortcutHelp::Line> lines{line("New session"), line(std::string(200, 'x'))};
    std::vector<Piece> pieces;
    static_cast<void>(at100().tiles(lines, Point(24, 24), 712, pieces));
    const auto tiles = of(pieces, Kind::tile);
    const auto titles = of(pieces, Kind::title);
    ASSERT_EQ(tiles.size(), 2u);
    const double tileWidth = (712 - 10) / 2.0;
    EXPECT_DOUBLE_EQ(tiles[1].frame.x, 24 + tileWidth + 10);
    EXPECT_EQ(of(pieces, Kind::cap).front().frame.x, 24 + 14);
    EXPECT_EQ(of(pieces, Kind::cap).front().frame.y, 24 + 12);
    // The title starts at 47: 12 above the caps, 26 for the caps and 9 below them. Its height of
    // 19 is one line of 17 and the 2 added.
    EXPECT_EQ(titles[0].frame, Rect(24 + 14, 24 + 47, tileWidth - 28, 19));
    // 200 characters of 6.5 points measured in 319 points: five lines of 17, rounded up and 2 added.
    EXPECT_EQ(titles[1].frame.height, 87);
    EXPECT_EQ(tiles[0].frame.height, 47 + 87 + 12);
    EXPECT_EQ(tiles[0].frame.height, tiles[1].frame.height);
    // Four across, tiles are never lower than 80; two wide ones only as their content.
    std::vector<Piece> four;
    static_cast<void>(at100().tiles(std::vector(4, line("A")), Point(), 712, four));
    // The content alone would need 47 + 19 + 12 = 78, so the floor of 80 is what shows here.
    EXPECT_EQ(of(four, Kind::tile).front().frame.height, 80);
    std::vector<Piece> two;
    static_cast<void>(at100().tiles(std::vector(2, line("A")), Point(), 712, two));
    EXPECT_EQ(of(two, Kind::tile).front().frame.height, 47 + 19 + 12);
}

TEST(ShortcutMapLayoutTests, NoTilesLeaveTheRuleHalfAGapBelowTheMargin) {
    ShortcutHelp help = content();
    help.quiet = {section(ShortcutHelp::Object::go, {line("Next")})};
    // Heights of 900 and 300 lie on either side of the short-room limit, so both margins are
    // covered.
    for (const auto& [room, margin] : {std::pair{Size(1000, 900), 24.0}, std::pair{Size(1000, 300), 16.0}}) {
        const auto card = at100().build(help, room);
        const auto rules = of(card.document, Kind::rule);
        ASSERT_EQ(rules.size(), 1u);
        // The gap of 21 stays even though nothing stands above it: the rule sits at its middle,
        // 10.5 down, and the first heading starts at its end.
        EXPECT_EQ(rules.front().frame, Rect(margin, margin + 10.5, 760 - 2 * margin, 1));
        EXPECT_EQ(of(card.document, Kind::heading).front().frame.y, margin + 21);
    }
}

TEST(ShortcutMapLayoutTests, BrightRowsFillColumnsFirst) {
    std::vector<ShortcutHelp::Line> lines;
    for (const char* title : {"One", "Two", "Three", "Four", "Five"})
        lines.push_back(line(title));
    std::vector<Piece> pieces;
    // Five rows in two columns put three in the first and two in the second, so index 3 is the top
    // of the second column.
    const double height = at100().brights(lines, Point(16, 16), 728, pieces);
    const auto titles = of(pieces, Kind::title);
    ASSERT_EQ(titles.size(), 5u);
    const double columnWidth = (728 - 28) / 2.0;
    EXPECT_EQ(titles[2].frame.x, titles[0].frame.x);
    EXPECT_DOUBLE_EQ(titles[3].frame.x, titles[0].frame.x + columnWidth + 28);
    EXPECT_EQ(titles[3].frame.y, titles[0].frame.y);
    // The height follows the longer first column, three rows of 30.
    EXPECT_EQ(height, 3 * 30);
    const auto caps = of(pieces, Kind::cap);
    // A cap of 22 is centred in the row of 30, which puts it 4 below the row's top.
    EXPECT_EQ(caps.front().frame.y, 16 + (30 - 22) / 2.0);
    // The title starts beside its caps.
    const double capsRight = caps[1].frame.maxX();
    EXPECT_EQ(titles[0].frame.x, capsRight + 10);
    // The title gets what its own caps leave: they end 47 into the column of 350, and the gap
    // takes 10, so 293 remain.
    EXPECT_DOUBLE_EQ(titles[0].frame.width, columnWidth - (capsRight - 16) - 10);
}

TEST(ShortcutMapLayoutTests, FootHoldsTheHintWhenTheContentOutgrowsTheRoom) {
    ShortcutHelp help = content();
    // Twelve tiles in two columns: a document of 587, a room that is not short.
    help.tiles = std::vector(12, line("New session"));
    // The room of 2000 is far taller than the content, so this is the natural height that the
    // cases below measure their rooms against.
    const double document = at100().build(help, Size(1000, 2000)).documentSize.height;
    const std::string shortNote = "Hold ⌥ to see more.";
    const std::string longNote(120, 'n');
    // Measured without the hint, because that is the foot used to decide whether the content fits.
    // Adding the hint first could make a card that fits look too tall.
    const double noteFoot = at100().foot(shortNote, false, 540).size.height;
    struct Case {
        const char* what;
        std::optional<std::string> note;
        double roomHeight;
        bool foot;
        bool hint;
        bool hintOwnLine;
    };
    // The rooms are derived from the measured heights, so they hit the limit exactly and then miss
    // it by one point. The long note uses 600, which leaves 13 over the document of 587 and is
    // less than its foot needs.
    const Case cases[] = {
        {"no note, content fits exactly", std::nullopt, document, false, false, false},
        {"no note, one point short", std::nullopt, document - 1, true, true, false},
        {"a note, room for it", shortNote, document + noteFoot, true, false, false},
        {"a note, one point short: the hint beside it", shortNote, document + noteFoot - 1, true, true, false},
        {"a long note moves the hint below", longNote, 600, true, true, true},
    };
    for (const Case& c : cases) {
        help.note = c.note;
        const auto card = at100().build(help, Size(1000, c.roomHeight));
        // The assertion has to stop the test here, since the lines after it read the foot.
        ASSERT_EQ(card.foot.has_value(), c.foot) << c.what;
        if (!card.foot) {
            EXPECT_EQ(card.size.height, document) << c.what;
            continue;
        }
        // The foot is added to the document's height until the card reaches the room; beyond that
        // the card keeps the room's height and the document no longer fits whole.
        EXPECT_EQ(card.size.height, std::min(c.roomHeight, document + card.foot->size.height)) << c.what;
        const auto caps = of(card.foot->pieces, Kind::cap);
        EXPECT_EQ(!caps.empty(), c.hint) << c.what;
        // The rule is inset 20 at both sides of the card of 540. Frames in the foot count from the
        // foot's own top, so its y is 0.
        EXPECT_EQ(of(card.foot->pieces, Kind::rule).front().frame, Rect(20, 0, 500, 1)) << c.what;
        if (!c.hint)
            continue;
        const auto notes = of(card.foot->pieces, Kind::footNote);
        if (!c.note) {
            EXPECT_EQ(card.foot->size.height, 30) << c.what;
            // The cap of 18 is centred in the foot of 30, 6 from its top and bottom.
            EXPECT_EQ(caps.front().frame, Rect(20, 6, 18, 18)) << c.what;
        } else if (c.hintOwnLine) {
            // The note's row is its text and 12 more, but not under 30. The hint's caps start 6
            // above the row's end and take 18, so they end at row + 12 and the foot closes 6 below
            // them.
            const double row = std::max(30.0, notes.front().frame.height + 12);
            EXPECT_EQ(notes.front().frame.width, 500) << c.what;
            EXPECT_EQ(caps.front().frame.x, 20) << c.what;
            EXPECT_EQ(caps.front().frame.y, row - 6) << c.what;
            EXPECT_EQ(card.foot->size.height, row + 18) << c.what;
        } else {
            const auto words = of(card.foot->pieces, Kind::hintWords);
            EXPECT_EQ(words.front().frame.maxX(), 540 - 20) << c.what;
            // Sharing the line with the hint costs the note some of the 500 it would otherwise
            // have.
            EXPECT_LT(notes.front().frame.width, 500) << c.what;
        }
    }
}

TEST(ShortcutMapLayoutTests, QuietSectionsSplitIntoColumnsOrStack) {
    const auto narrow = section(ShortcutHelp::Object::session, {line("New"), line("Close")});
    const auto other = section(ShortcutHelp::Object::go, {line("Next"), line("Back")});
    struct Case {
        const char* what;
        double width;
        std::size_t columns;
    };
    for (const Case& c : {Case{"side by side", 700, 2}, Case{"too narrow: stacked", 100, 1}}) {
        std::vector<Piece> pieces;
        const double height = at100().quiet(std::vector{narrow, other}, Point(24, 100), c.width, pieces);
        const auto heads = of(pieces, Kind::heading);
        ASSERT_EQ(heads.size(), 2u) << c.what;
        EXPECT_EQ(columns(heads).size(), c.columns) << c.what;
        const double oneSection = 18 + 2 * 21;
        EXPECT_EQ(height, c.columns == 2 ? oneSection : 2 * oneSection + 14) << c.what;
        EXPECT_EQ(heads[1].frame.y, c.columns == 2 ? 100 : 100 + oneSection + 14) << c.what;
    }
    std::vector<Piece> none;
    // No sections add no height and no pieces.
    EXPECT_EQ(at100().quiet({}, Point(), 700, none), 0);
    EXPECT_TRUE(none.empty());
}

TEST(ShortcutMapLayoutTests, QuietColumnSharesItsChordColumnAndWrapsLongTitles) {
    // The second chord is the widest, and it comes after a narrower one, so the column must be
    // measured over the whole section before the first title is placed.
    const auto chords = section(std::nullopt, {line("Short", {{"⌘"}, {"T"}}), line("Wide", {{"⌃", "⌥", "⌘"}, {"Tab"}}),
                                               line(std::string(90, 't'), {{"⌘"}, {"W"}})});
    std::vector<Piece> pieces;
    const double height = at100().quiet(std::vector{chords}, Point(10, 0), 300, pieces);
    const auto titles = of(pieces, Kind::quietTitle);
    const auto chordTexts = of(pieces, Kind::chord);
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_TRUE(of(pieces, Kind::heading).empty());
    // Without a heading the first line starts at the top, its chord centred in the line's band.
    EXPECT_EQ(chordTexts[0].frame.y, (21 - 16) / 2.0);
    // The width of the widest chord is the shared column; titles start 12 after it, whatever their
    // own chord takes.
    const double chordColumn = chordTexts[1].frame.width;
    for (const Piece& title : titles)
        EXPECT_EQ(title.frame.x, 10 + chordColumn + 12);
    // The long title wraps to what the column leaves it, and its line grows past the band.
    EXPECT_EQ(titles[2].frame.width, 300 - chordColumn - 12);
    EXPECT_GT(titles[2].frame.height, 21);
    // Lines before the long one keep their band of 21. The last takes the height of its wrapped
    // title, so a line is as high as the larger of the two.
    EXPECT_EQ(height, 2 * 21 + titles[2].frame.height);
}

TEST(ShortcutMapLayoutTests, NotesStandUpTo320WideEvenInANarrowerColumn) {
    const auto noted = section(ShortcutHelp::Object::text, {}, {std::string(100, 'n'), "Short"});
    // A column of 700 leaves the note at 320; one of 200 is narrower than that, so the note takes
    // the column's width.
    for (const auto& [width, noteWidth] : {std::pair{700.0, 320.0}, std::pair{200.0, 200.0}}) {
        std::vector<Piece> pieces;
        const double height = at100().quiet(std::vector{noted}, Point(), width, pieces);
        const auto notes = of(pieces, Kind::note);
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[0].frame.width, noteWidth);
        EXPECT_EQ(notes[0].frame.y, 18 + 6);
        EXPECT_EQ(notes[1].frame.y, notes[0].frame.maxY() + 6);
        // The 12 is the gap of 6 above both notes. Nothing is added below the last one.
        EXPECT_EQ(height, 18 + notes[0].frame.height + notes[1].frame.height + 12);
    }
}

TEST(ShortcutMapLayoutTests, CapsRowsSizeAndSpaceTheirCaps) {
    struct Case {
        const char* what;
        Chord chord;
        MapLayout::CapSize size;
        int scale;
        std::vector<Rect> caps;
        std::vector<double> slashX;
        double width;
    };
    // At 150 %: a tile cap is 39 high and the gap 5.
    const Case cases[] = {
        {"one key", {{}, {"T"}}, MapLayout::CapSize::tile, 100, {Rect(0, 0, 26, 26)}, {}, 26},
        {"a long label", {{}, {"Page Down"}}, MapLayout::CapSize::tile, 100, {Rect(0, 0, 77, 26)}, {}, 77},
        {"modifiers then a key",
         {{"⌥", "⌘"}, {"T"}},
         MapLayout::CapSize::bright,
         100,
         {Rect(0, 0, 22, 22), Rect(25, 0, 22, 22), Rect(50, 0, 22, 22)},
         {},
         72},
        {"two keys with a slash",
         {{"⌘"}, {"←", "→"}},
         MapLayout::CapSize::foot,
         100,
         {Rect(0, 0, 18, 18), Rect(21, 0, 18, 18), Rect(54.5, 0, 18, 18)},
         {44},
         72.5},
        {"150 %", {{"⌘"}, {"T"}}, MapLayout::CapSize::tile, 150, {Rect(0, 0, 39, 39), Rect(44, 0, 39, 39)}, {}, 83},
    };
    for (const Case& c : cases) {
        const MapLayout layout(measure, InterfaceScale{c.scale});
        const auto row = layout.caps(c.chord, c.size);
        const auto caps = of(row.pieces, Kind::cap);
        // Sizes must match before the loop, which reads both lists by the same index.
        ASSERT_EQ(caps.size(), c.caps.size()) << c.what;
        for (std::size_t index = 0; index < caps.size(); ++index)
            EXPECT_EQ(caps[index].frame, c.caps[index]) << c.what << " cap " << index;
        const auto slashes = of(row.pieces, Kind::slash);
        ASSERT_EQ(slashes.size(), c.slashX.size()) << c.what;
        for (std::size_t index = 0; index < slashes.size(); ++index)
            EXPECT_EQ(slashes[index].frame.x, c.slashX[index]) << c.what;
        // Reads the first expected cap, so a case in the table needs at least one; the chord
        // without keys is checked on its own below.
        EXPECT_EQ(row.size, Size(c.width, c.caps.front().height)) << c.what;
    }
    const auto empty = at100().caps({}, MapLayout::CapSize::tile);
    EXPECT_TRUE(empty.pieces.empty());
    // An empty row keeps the height of its cap size, so what is placed beneath it does not move
    // up.
    EXPECT_EQ(empty.size, Size(0, 26));
    EXPECT_GT(at100().capFont("↩", MapLayout::CapSize::tile).size, at100().capFont("T", MapLayout::CapSize::tile).size);
}

TEST(ShortcutMapLayoutTests, ChordTextSpacesEachSlashOnBothSidesWhereThereIsACharacter) {
    struct Case {
        const char* what;
        Chord chord;
        std::string text;
        double spacing;
    };
    // A side of a slash with a character next to it adds 2: "←/→" gets 4, "1/2/3" gets 8, and "/K"
    // gets 2 because nothing precedes its slash.
    const Case cases[] = {
        {"one key", {{"⌘"}, {"T"}}, "⌘T", 0},
        {"two keys", {{"⌥", "⌘"}, {"←", "→"}}, "⌥⌘←/→", 4},
        {"three keys", {{}, {"1", "2", "3"}}, "1/2/3", 8},
        {"nothing before the slash", {{}, {"", "K"}}, "/K", 2},
        {"no keys", {{}, {}}, "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapLayout::chordText(c.chord), c.text) << c.what;
        EXPECT_EQ(at100().chordSpacing(c.chord), c.spacing) << c.what;
    }
    // At 150 % the 2 becomes 3, on two sides 6.
    EXPECT_EQ(MapLayout(measure, InterfaceScale{150}).chordSpacing({{}, {"a", "b"}}), 6);
}
