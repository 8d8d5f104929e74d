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
#include "LumvaneCore/Commands/PaletteRowHeight.h"
#include "Support/PaletteFixture.h"
#include "Support/WidgetPicture.h"
#include "Support/WidgetTree.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
using Row = CommandPaletteSheet::Row;

const std::string longSubtitle =
    "a folder deep below the home folder whose name goes on and on past the end of the first line and "
    "past the end of the second line too, so that it has to be cut somewhere near the end of the row";

class CommandPaletteSheetWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("GSETTINGS_BACKEND", "memory", 1);
        startGtk();
    }
    void TearDown() override { InterfaceSize::shared().set(InterfaceScale{}); }

    static double gap() { return InterfaceSize::shared().scale().scaled(PaletteRowCell::detailGap); }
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
        bool orMore;
    };
    const Case cases[] = {
        {"one-line subtitle", sessionEntry("main", "~/src/lumvane"), 660, 1, false},
        {"long subtitle, cut at two lines", sessionEntry("main", longSubtitle), 660, 2, false},
        {"long reason, never cut", actionEntry(Action::closeSession, longSubtitle + " " + longSubtitle), 660, 3, true},
        {"a point across wraps every character", actionEntry(Action::closeSession, "Nothing to close"), 70, 8, true},
    };
    const double oneLine = PaletteRowCell::detailHeight("~", false, 660);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string detail = *c.entry.detail();
        const bool refused = c.entry.reason.has_value();
        const double height = PaletteRowCell::detailHeight(detail, refused, c.rowWidth);
        if (c.orMore)
            EXPECT_GE(height, oneLine * c.lines);
        else
            EXPECT_EQ(height, oneLine * c.lines);
        EXPECT_EQ(Row::entry(c.entry).height(c.rowWidth),
                  PaletteRowHeight::withDetail(38, PaletteRowCell::titleHeight(), gap(), height));

        if (c.rowWidth < 75)
            continue; // no label is drawn a point wide
        // A cell drawn at that width: its detail label needs exactly the measured height.
        PaletteRowCell cell;
        cell.show(c.entry, std::nullopt);
        const double across = std::max(1.0, c.rowWidth - 74);
        EXPECT_EQ(ManualLayout::fitting(cell.subtitle(), across).height, height);
        EXPECT_EQ(ManualLayout::fitting(cell.name()).height, PaletteRowCell::titleHeight());
    }
}

// Asking again measures nothing; a new width or size measures anew.
TEST_F(CommandPaletteSheetWindowTests, DetailsAreMeasuredOncePerTextWidthAndSize) {
    const long before = PaletteRowCell::detailsMeasured();
    PaletteRowCell::detailHeight("kept text", false, 600);
    PaletteRowCell::detailHeight("kept text", true, 600);
    EXPECT_EQ(PaletteRowCell::detailsMeasured(), before + 2) << "a refused text is measured on its own";
    PaletteRowCell::detailHeight("kept text", false, 600);
    EXPECT_EQ(PaletteRowCell::detailsMeasured(), before + 2);
    PaletteRowCell::detailHeight("kept text", false, 500);
    EXPECT_EQ(PaletteRowCell::detailsMeasured(), before + 3);
    InterfaceSize::shared().set(InterfaceScale::stored(125));
    PaletteRowCell::detailHeight("kept text", false, 500);
    EXPECT_EQ(PaletteRowCell::detailsMeasured(), before + 4);
}

TEST_F(CommandPaletteSheetWindowTests, SizeOverWindowsOfEveryShape) {
    struct Case {
        const char* name;
        int width, height, percent, entries;
        double palette, list, content;
    };
    const Case cases[] = {
        {"three entries", 1200, 800, 100, 3, 660, 152, 267},
        {"ten entries fill the most", 1200, 800, 100, 10, 660, 336, 451},
        {"narrow window", 400, 800, 100, 3, 368, 152, 267},
        {"narrow window, larger type", 400, 800, 110, 3, 368, 35 + 3 * 42 + 7, 80 + 2 + 168 + 44},
        {"short window ends on a whole row", 1200, 300, 100, 10, 660, 32 + 2 * 38, 73 + 2 + 108 + 40},
        {"too short: the first entry still shows", 1200, 150, 100, 10, 660, 70, 73 + 2 + 70 + 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterfaceSize::shared().set(InterfaceScale::stored(c.percent));
        PaletteStage stage(c.width, c.height);
        stage.open(sessionEntries(c.entries));
        EXPECT_EQ(stage.sheet->content().get_width(), c.palette);
        EXPECT_EQ(stage.sheet->scroller().get_height(), c.list);
        EXPECT_EQ(stage.sheet->content().get_height(), c.content);
        EXPECT_EQ(stage.sheet->host().window()->get_height(), c.content);
        // Every row shown whole stands at its own height, one below the other.
        PaletteList& list = stage.sheet->list();
        for (int row = 0; row < list.rowCount(); ++row)
            if (PaletteRowView* view = list.viewOf(row)) {
                EXPECT_EQ(view->get_height(), list.height(row));
                double x = 0, y = 0;
                view->translate_coordinates(list, 0, 0, x, y);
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
    EXPECT_EQ(stage.sheet->rows().size(), 4u) << "blanks match everything";
    stage.sheet->field().set_text("  zzqx ");
    stage.settle();
    ASSERT_EQ(stage.sheet->rows().size(), 1u);
    EXPECT_EQ(stage.sheet->rows()[0], Row::silence("Nothing matches “zzqx”."));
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

} // namespace
} // namespace lumvane
