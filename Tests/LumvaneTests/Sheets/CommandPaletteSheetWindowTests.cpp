// The command palette on real widgets over a real window: its row heights, its geometry, the rows
// for a query, the selection's moves, its refreshes, what it speaks, its symbols and its colours.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtkmm/settings.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sheets/PaletteRowCell.h"
#include "Lumvane/Sheets/SymbolGlyph.h"
#include "Lumvane/Windows/Surfaces.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "LumvaneCore/Commands/PaletteRowHeight.h"
#include "Support/PaletteFixture.h"
#include "Support/WidgetPicture.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
using Row = CommandPaletteSheet::Row;

// Long enough to overrun two lines of a 660-point row, so as a subtitle it gets cut; written twice
// over as a refusal's reason it wraps to three lines or more.
const std::string longSubtitle =
    "a folder deep below the home folder whose name goes on and on past the end of the first line and "
    "past the end of the second line too, so that it has to be cut somewhere near the end of the row";

// Starts GTK once for the whole suite and puts the interface size back after each test, since that
// size is one shared value that the tests here change.
class CommandPaletteSheetWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to come before GTK starts: GSettings picks its backend on first use, and the memory
        // one keeps the desktop's stored settings out of the measured sizes and colours. The 1
        // replaces a value already in the environment.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        startGtk();
    }
    // Runs after a failed assertion too, so a test that stops at 110 or 150 percent does not pass
    // that size on to the next one.
    void TearDown() override { InterfaceSize::shared().set(InterfaceScale{}); }

    // Scaled when called, so it follows whatever size the running test has set.
    static double gap() { return InterfaceSize::shared().scale().scaled(PaletteRowCell::detailGap); }
    // Runs the loop for 200 ms in every case, then writes the picture if LUMVANE_SCREENSHOTS names
    // a folder. Without the variable the tests leave no files.
    static void picture(const std::string& name) {
        spinFor(200ms);
        if (const char* folder = std::getenv("LUMVANE_SCREENSHOTS"))
            screenshot(std::string(folder) + "/" + name);
    }
};

TEST_F(CommandPaletteSheetWindowTests, RowHeightsAtEachInterfaceSize) {
    struct Case {
        int percent;
        double heading, entry, silence;
    };
    // The expected heights are whole points: at 110 percent a heading is 32 × 1.1 = 35.2, so 35,
    // an entry 38 × 1.1 = 41.8, so 42, and the silence row exactly 77.
    for (const Case& c : {Case{100, 32, 38, 70}, Case{110, 35, 42, 77}}) {
        SCOPED_TRACE(c.percent);
        InterfaceSize::shared().set(InterfaceScale::stored(c.percent));
        EXPECT_EQ(Row::heading("Commands").height(660), c.heading);
        EXPECT_EQ(Row::entry(sessionEntry("main")).height(660), c.entry);
        EXPECT_EQ(Row::silence("Nothing matches “x”.").height(660), c.silence);
    }
}

// The heights are those of the labels that draw the details, for a subtitle cut at two lines, a
// refusal that wraps as far as it needs, and a row too narrow for any text.
TEST_F(CommandPaletteSheetWindowTests, DetailHeightsAreThoseOfTheLabelsThatDrawThem) {
    PaletteStage stage(1200, 800);
    struct Case {
        const char* name;
        PaletteEntry entry;
        double rowWidth;
        int lines; // of the detail
        // True makes `lines` a lower bound, for refusals whose line count depends on where the
        // words happen to wrap.
        bool orMore;
    };
    const Case cases[] = {
        {"one-line subtitle", sessionEntry("main", "~/src/lumvane"), 660, 1, false},
        {"long subtitle, cut at two lines", sessionEntry("main", longSubtitle), 660, 2, false},
        {"long reason, never cut", actionEntry(Action::closeSession, longSubtitle + " " + longSubtitle), 660, 3, true},
        {"a point across wraps every character", actionEntry(Action::closeSession, "Nothing to close"), 70, 8, true},
    };
    // One line's height is measured rather than written down, so the cases hold for whatever font
    // the machine has. A cut subtitle must then come to exactly twice this.
    const double oneLine = PaletteRowCell::detailHeight("~", false, 660);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case must carry a subtitle or a reason, because the detail is dereferenced without
        // a check.
        const std::string detail = *c.entry.detail();
        const bool refused = c.entry.reason.has_value();
        const double height = PaletteRowCell::detailHeight(detail, refused, c.rowWidth);
        if (c.orMore)
            EXPECT_GE(height, oneLine * c.lines);
        else
            EXPECT_EQ(height, oneLine * c.lines);
        // The whole row is recomputed from its parts: the 38 of a plain entry at the actual size,
        // the title's height, the gap and the detail's height. A change to any of them in the row
        // alone shows up here.
        EXPECT_EQ(Row::entry(c.entry).height(c.rowWidth),
                  PaletteRowHeight::withDetail(38, PaletteRowCell::titleHeight(), gap(), height));

        // The text gets the row's width less 74, so the 70-point row would leave −4. Its height is
        // still checked above, but there is no drawn label to compare it with.
        if (c.rowWidth < 75)
            continue; // no label is drawn a point wide
        // A cell drawn at that width: its detail label needs exactly the measured height.
        PaletteRowCell cell;
        cell.show(c.entry, std::nullopt);
        // The same 74 as above: a 660-point row leaves the detail 586 points. If the cell's insets
        // change, this number has to change with them or the label wraps at another width than the
        // measurement.
        const double across = std::max(1.0, c.rowWidth - 74);
        EXPECT_EQ(ManualLayout::fitting(cell.subtitle(), across).height, height);
        EXPECT_EQ(ManualLayout::fitting(cell.name()).height, PaletteRowCell::titleHeight());
    }
}

// Asking again measures nothing; a new width or size measures anew.
TEST_F(CommandPaletteSheetWindowTests, DetailsAreMeasuredOncePerTextWidthAndSize) {
    // The counter keeps running across tests, so the expectations are differences from here. They
    // also need a text no earlier test has measured: had "kept text" been kept already, the first
    // two calls would add less than 2.
    const long before = PaletteRowCell::detailsMeasured();
    PaletteRowCell::detailHeight("kept text", false, 600);
    PaletteRowCell::detailHeight("kept text", true, 600);
    EXPECT_EQ(PaletteRowCell::detailsMeasured(), before + 2) << "a refused text is measured on its own";
    PaletteRowCell::detailHeight("kept text", false, 600);
    EXPECT_EQ(PaletteRowCell::detailsMeasured(), before + 2);
    PaletteRowCell::detailHeight("kept text", false, 500);
    EXPECT_EQ(PaletteRowCell::detailsMeasured(), before + 3);
    // The width stays at 500, so the fourth measurement can come from the new size alone.
    InterfaceSize::shared().set(InterfaceScale::stored(125));
    PaletteRowCell::detailHeight("kept text", false, 500);
    EXPECT_EQ(PaletteRowCell::detailsMeasured(), before + 4);
}

TEST_F(CommandPaletteSheetWindowTests, SizeOverWindowsOfEveryShape) {
    struct Case {
        const char* name;
        int width, height, percent, entries;
        double palette, list, content;
        // Height taken from the top of the window's content by a title band; the last case is the
        // one that sets it.
        double titleBand = 0;
    };
    // At the actual size the list is a 32 heading, 38 for each entry and 6 more: 32 + 3 × 38 + 6 =
    // 152. The content adds 73 + 2 above and 40 below, giving 267. Ten entries would need 418 and
    // stop at 336. In a 400-point window the palette is 368 wide, 16 less on each side. At 150
    // points high the list still keeps 70, a heading and one entry, although the content's 185 is
    // then taller than the window.
    const Case cases[] = {
        {"three entries", 1200, 800, 100, 3, 660, 152, 267},
        {"ten entries fill the most", 1200, 800, 100, 10, 660, 336, 451},
        {"narrow window", 400, 800, 100, 3, 368, 152, 267},
        {"narrow window, larger type", 400, 800, 110, 3, 368, 35 + 3 * 42 + 7, 80 + 2 + 168 + 44},
        {"short window ends on a whole row", 1200, 300, 100, 10, 660, 32 + 2 * 38, 73 + 2 + 108 + 40},
        {"too short: the first entry still shows", 1200, 150, 100, 10, 660, 70, 73 + 2 + 70 + 40},
        {"a title band over the content is no room", 1200, 300, 100, 10, 660, 32 + 38, 73 + 2 + 70 + 40, 52},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the palette opens, because a change of size while it is up closes it.
        InterfaceSize::shared().set(InterfaceScale::stored(c.percent));
        PaletteStage stage(c.width, c.height, c.titleBand);
        stage.open(sessionEntries(c.entries));
        EXPECT_EQ(stage.sheet->content().get_width(), c.palette);
        EXPECT_EQ(stage.sheet->scroller().get_height(), c.list);
        EXPECT_EQ(stage.sheet->content().get_height(), c.content);
        // The host window is exactly as high as the content, with no spare strip above or below.
        EXPECT_EQ(stage.sheet->host().window()->get_height(), c.content);
        // Every row shown whole stands at its own height, one below the other.
        PaletteList& list = stage.sheet->list();
        // Rows without a view, such as those scrolled out of sight, give null and are passed over.
        for (int row = 0; row < list.rowCount(); ++row)
            if (PaletteRowView* view = list.viewOf(row)) {
                EXPECT_EQ(view->get_height(), list.height(row));
                double x = 0, y = 0;
                view->translate_coordinates(list, 0, 0, x, y);
                // A row's top counts from the start of all the rows, while the view's place is
                // relative to the visible list, so the scrolled distance comes off.
                EXPECT_EQ(y, list.top(row) - list.offset());
            }
        InterfaceSize::shared().set(InterfaceScale{});
    }
}

TEST_F(CommandPaletteSheetWindowTests, AQueryThatMatchesNothingSaysSoWithTheRunHintDim) {
    PaletteStage stage(1200, 800);
    stage.open({sessionEntry("main"), actionEntry(Action::newSession)});
    const Gdk::RGBA lit = Surfaces::label(1);
    const Gdk::RGBA dim = Surfaces::label(2);
    EXPECT_EQ(stage.sheet->runKey().ink, lit);
    stage.sheet->field().set_text("   ");
    // Two entries of different groups, each under its own heading, make four rows.
    EXPECT_EQ(stage.sheet->rows().size(), 4u) << "blanks match everything";
    stage.sheet->field().set_text("  zzqx ");
    stage.settle();
    ASSERT_EQ(stage.sheet->rows().size(), 1u);
    // The message quotes the query without the blanks typed around it.
    EXPECT_EQ(stage.sheet->rows()[0], Row::silence("Nothing matches “zzqx”."));
    // The silence row's 70 and the same 6 that the list adds to its rows elsewhere.
    EXPECT_EQ(stage.sheet->scroller().get_height(), 70 + 6);
    EXPECT_EQ(stage.sheet->list().selected(), std::nullopt);
    EXPECT_EQ(stage.sheet->runKey().ink, dim);
    EXPECT_EQ(stage.sheet->selectedEntry(), std::nullopt);
    picture("palette-silence.png");
    // Typing again selects the first entry shown and goes back to the top.
    stage.sheet->field().set_text("new");
    EXPECT_EQ(stage.sheet->selectedEntry(), actionEntry(Action::newSession));
    EXPECT_EQ(stage.sheet->runKey().ink, lit);
}

// What a person sees: the groups, a waiting dot, a refused entry's reason over several lines, key
// caps and the band, at the actual size and the largest.
std::vector<PaletteEntry> shownEntries() {
    // The order matters to the accessibility test: row 0 is the group's heading, so this waiting
    // session is row 1 and the pane with a numbered key is row 3.
    std::vector<PaletteEntry> entries{sessionEntry("claude: tidy the parser", "~/src/lumvane", true),
                                      sessionEntry("zsh", "~/src/lumvane/Tests")};
    auto row = PaletteEntry::reaching(CommandPalette::Destination::pane(Uuid::random()), "build: ninja", "main window",
                                      false, Action::selectSession3, std::nullopt, {}, false);
    entries.push_back(row);
    entries.push_back(actionEntry(Action::newSession));
    entries.push_back(actionEntry(Action::joinRows,
                                  "Join needs two rows of one project next to each other in the list, and this row "
                                  "stands alone under its project: move another session of the project beside it "
                                  "first, or open one beside it",
                                  "main window"));
    entries.push_back(actionEntry(Action::toggleFullScreen));
    entries.push_back(actionEntry(Action::renameSession));
    return entries;
}

TEST_F(CommandPaletteSheetWindowTests, AsAPersonSeesItAtTwoSizes) {
    for (const int percent : {100, 150}) {
        SCOPED_TRACE(percent);
        // A fresh stage is built for each size, after the size is set, so every row is measured
        // and drawn at one scale.
        InterfaceSize::shared().set(InterfaceScale::stored(percent));
        PaletteStage stage(1200, 800);
        stage.open(shownEntries(), "Commands for Workspace 1");
        const auto cells = widgetsOfType<PaletteRowCell>(stage.sheet->content());
        ASSERT_FALSE(cells.empty());
        // The refused entry's title is dimmed; its detail starts with the reason.
        int refused = 0;
        for (PaletteRowCell* cell : cells) {
            if (cell->name().get_text() != "Join rows")
                continue;
            ++refused;
            EXPECT_TRUE(cell->subtitle().get_text().raw().starts_with("Join needs two rows"));
        }
        // At 150 percent the rows are taller and the refused entry may lie below the visible part,
        // where it need not have a cell, so its presence is required at 100 percent alone.
        if (percent == 100) {
            EXPECT_EQ(refused, 1) << "in view at the actual size";
        }
        picture("palette-" + std::to_string(percent) + ".png");
    }
}

// The entry's row speaks its title and detail, its key and whether it is selected; the dot and the
// numbered key cap say what they are.
TEST_F(CommandPaletteSheetWindowTests, EntriesSpeakTitleDetailKeyAndSelection) {
    PaletteStage stage(1200, 800);
    stage.open(shownEntries());
    PaletteList& list = stage.sheet->list();
    // The row must have a view, as it is dereferenced; a row whose cell is of another kind, such
    // as a heading, gives null, which the callers assert against.
    const auto cellOf = [&](int row) { return dynamic_cast<PaletteRowCell*>(&list.viewOf(row)->cell()); };
    // GTK's check returns null on a match and otherwise a newly allocated description that the
    // caller frees. The text is streamed only when the expectation fails, and g_free accepts null.
    auto check = [](Gtk::Widget& view, GtkAccessibleProperty property, const char* value) {
        char* failure = gtk_test_accessible_check_property(GTK_ACCESSIBLE(view.gobj()), property, value);
        EXPECT_EQ(failure, nullptr) << failure;
        g_free(failure);
    };
    auto selected = [](Gtk::Widget& view, bool on) {
        char* failure = gtk_test_accessible_check_state(GTK_ACCESSIBLE(view.gobj()), GTK_ACCESSIBLE_STATE_SELECTED, on);
        EXPECT_EQ(failure, nullptr) << failure;
        g_free(failure);
    };
    PaletteRowCell* waiting = cellOf(1);
    ASSERT_NE(waiting, nullptr);
    check(*waiting, GTK_ACCESSIBLE_PROPERTY_LABEL, "claude: tidy the parser. ~/src/lumvane");
    selected(*waiting, true);
    EXPECT_TRUE(waiting->mark().get_visible());
    check(waiting->mark(), GTK_ACCESSIBLE_PROPERTY_LABEL, "Waiting");
    EXPECT_EQ(gtk_accessible_get_accessible_role(GTK_ACCESSIBLE(waiting->mark().gobj())), GTK_ACCESSIBLE_ROLE_IMG);
    // The subtitle is hidden from assistive technology because the row's own label already
    // contains it; otherwise it could be read twice.
    char* hidden = gtk_test_accessible_check_state(GTK_ACCESSIBLE(waiting->subtitle().gobj()),
                                                   GTK_ACCESSIBLE_STATE_HIDDEN, TRUE);
    EXPECT_EQ(hidden, nullptr) << hidden;
    g_free(hidden);

    PaletteRowCell* row = cellOf(3);
    ASSERT_NE(row, nullptr);
    selected(*row, false);
    // Looked up in the standard keymap instead of written out, so the expected words follow the
    // binding and the current keyboard labels. The action must be bound there.
    const Key third = *Keymap::standard()[Action::selectSession3];
    check(*row, GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, KeyboardLabels::current().accessibility(third).c_str());
    check(row->badge(), GTK_ACCESSIBLE_PROPERTY_LABEL, "Go to row 3 in main window");
    EXPECT_FALSE(row->mark().get_visible());
    // Moving the selection has to update both rows: the new one gains the state and the old one
    // loses it.
    list.select(3);
    selected(*row, true);
    selected(*waiting, false);
}

TEST_F(CommandPaletteSheetWindowTests, EverySymbolIsOursInTheResourcesAndDrawnAsASymbol) {
    const auto symbols = PaletteRowCell::symbols();
    // A fixed count, so adding or removing a symbol means changing this number as well.
    EXPECT_EQ(symbols.size(), 43u);
    for (Action action : allActions)
        EXPECT_FALSE(PaletteRowCell::symbol(action).empty());
    PaletteStage stage(400, 300);
    GtkIconTheme* theme = gtk_icon_theme_get_for_display(gdk_display_get_default());
    SymbolGlyph glyph;
    glyph.show("bell", 16); // the theme learns our folder from the first glyph
    for (std::string_view symbol : symbols) {
        SCOPED_TRACE(std::string(symbol));
        EXPECT_TRUE(SymbolGlyph::exists(symbol));
        const std::string name = "lumvane-" + std::string(symbol) + "-symbolic";
        GtkIconPaintable* icon = gtk_icon_theme_lookup_icon(theme, name.c_str(), nullptr, 16, 1, GTK_TEXT_DIR_NONE,
                                                            GTK_ICON_LOOKUP_FORCE_SYMBOLIC);
        EXPECT_TRUE(gtk_icon_paintable_is_symbolic(icon));
        // Null for an icon that has no file. Both the file and the icon are references owned here
        // and released at the end of each round.
        GFile* file = gtk_icon_paintable_get_file(icon);
        char* uri = file == nullptr ? nullptr : g_file_get_uri(file);
        EXPECT_TRUE(uri != nullptr && std::string(uri).starts_with("resource:///app/lumvane/")) << uri;
        g_free(uri);
        if (file != nullptr)
            g_object_unref(file);
        g_object_unref(icon);
    }
    struct Case {
        PaletteEntry entry;
        std::string_view symbol;
    };
    // The entry decides, not its action alone: stopSession shows "play" when titled "Start
    // session" and "square" when it comes from actionEntry.
    const Case cases[] = {
        {sessionEntry("main"), "bent-arrow"},
        {PaletteEntry::acting(Action::stopSession, "Start session", false, std::nullopt, std::nullopt, std::nullopt),
         "play"},
        {PaletteEntry::acting(Action::toggleFullScreen, "Exit Full Screen", false, std::nullopt, std::nullopt,
                              std::nullopt),
         "arrows-inward"},
        {actionEntry(Action::stopSession), "square"},
        {actionEntry(Action::selectWorkspace4), "cards"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaletteRowCell::symbol(c.entry), c.symbol) << c.entry.title;
}

// The band 8 in from the row's sides and 1 from its ends, its corners round; with increased contrast
// the band and the chips take the new colours while the rows stay the ones built.
TEST_F(CommandPaletteSheetWindowTests, IncreasedContrastRepaintsTheBandAndChipsWithoutRebuilding) {
    PaletteStage stage(1200, 800);
    stage.open(sessionEntries(3));
    PaletteRowView* selected = stage.sheet->list().viewOf(1);
    ASSERT_NE(selected, nullptr);
    ASSERT_TRUE(selected->isSelected());
    // Both counts are taken before the theme changes, so that a repaint which rebuilt the rows
    // would be noticed.
    const long rebuilds = stage.sheet->rebuilds();
    const std::size_t views = stage.sheet->list().madeViews();
    // Paints the selected row into a picture and reads five points, comparing their fourth value,
    // the opacity. With the band starting 8 in, x = 7 is just outside, x = 8 is on its outline,
    // (30, 3) is plain fill, (8.5, 1.5) is the rounded corner and x = 23 is in the chip.
    auto probe = [&] {
        const WidgetPicture picture = WidgetPicture::of(*selected);
        const double middle = picture.height / 2.0;
        struct Probes {
            std::array<int, 4> outside, border, inside, corner, chip;
        };
        return Probes{picture.at(7, middle), picture.at(8, middle), picture.at(30, 3), picture.at(8.5, 1.5),
                      picture.at(20 + 3, middle)};
    };
    const auto before = probe();
    EXPECT_EQ(before.outside[3], 0) << "nothing left of the band";
    EXPECT_GT(before.border[3], before.inside[3]) << "the outline is stronger than the fill";
    EXPECT_GT(before.inside[3], 0);
    EXPECT_LT(before.corner[3], before.border[3]) << "the corner is rounded away";
    EXPECT_GT(before.chip[3], before.inside[3]) << "the chip stands on the band";

    const auto settings = Gtk::Settings::get_default();
    settings->property_gtk_theme_name() = "HighContrast";
    // The theme change reaches the display settings through the main loop, so the test waits for
    // the option before it reads any colour; the pause after it gives the widgets time to redraw.
    ASSERT_TRUE(spinUntil([&] { return DisplaySettings::shared().repaint().options().increaseContrast; }, 2s));
    spinFor(100ms);
    const auto after = probe();
    EXPECT_GT(after.inside[3], before.inside[3]) << "a stronger fill";
    EXPECT_GT(after.chip[3], before.chip[3]) << "a stronger chip";
    EXPECT_EQ(stage.sheet->rebuilds(), rebuilds);
    EXPECT_EQ(stage.sheet->list().madeViews(), views);
    // Compares addresses: it is the same view object, which `selected` must still point to for the
    // second probe.
    EXPECT_EQ(stage.sheet->list().viewOf(1), selected);
    // The theme belongs to the whole process, so it is put back, and the wait lets later tests
    // start with ordinary contrast.
    settings->property_gtk_theme_name() = "Adwaita";
    spinUntil([&] { return !DisplaySettings::shared().repaint().options().increaseContrast; }, 2s);
}

TEST_F(CommandPaletteSheetWindowTests, ANewInterfaceSizeEndsItUnanswered) {
    PaletteStage stage(1200, 800);
    stage.open(sessionEntries(3));
    InterfaceSize::shared().set(InterfaceScale::stored(125));
    EXPECT_FALSE(stage.sheet->host().isUp());
    // The palette is down as soon as the size changes, but its answer may come in a later turn of
    // the loop, hence the wait.
    ASSERT_TRUE(spinUntil([&] { return stage.answered(); }));
    // Exactly one answer, and an empty one: closing this way neither runs an entry nor reports
    // twice.
    EXPECT_EQ(stage.answers, std::vector<std::optional<PaletteEntry>>{std::nullopt});
}

} // namespace
} // namespace lumvane
