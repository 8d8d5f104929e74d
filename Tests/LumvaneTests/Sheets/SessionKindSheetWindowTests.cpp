// The session kind sheet over a real window: its size at interface sizes, its rows as assistive
// software reads and presses them, its marks and what it logs when one cannot be had, and its
// answer when the covered window hides.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gio/gio.h>
#include <glibmm/spawn.h>
#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sheets/SessionKindMarks.h"
#include "Lumvane/Sheets/SessionKindSheet.h"
#include "Support/AccessibleChecks.h"
#include "Support/CapturedErrors.h"
#include "Support/GtkLoop.h"
#include "Support/SheetOverWindow.h"
#include "Support/TemporaryFolder.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using namespace lumvane::testing;
namespace fs = std::filesystem;

void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

class SessionKindSheetWindowTests : public SheetOverWindow<SessionKindSheet, SessionKind> {
protected:
    static void SetUpTestSuite() {
        // The marks' log gives its details only when asked to.
        setenv("LUMVANE_LOG_PRIVATE", "1", 1);
        startGtkForAccessibilityChecks();
    }

    void TearDown() override {
        SheetOverWindow::TearDown();
        InterfaceSize::shared().set(InterfaceScale{});
        SessionKindMarks::findWith(SessionKindMarks::bundled);
    }

    void show(int coveredWidth, SessionKind at = SessionKind::claude,
              const std::string& band = "What runs in the next session") {
        cover(coveredWidth);
        sheet_ = SessionKindSheet::make(at, band);
        sheet_->show(*covered_, answering());
        ASSERT_TRUE(spinUntil([&] { return sheet_->content().get_width() > 0; }));
    }

    SessionKindRow& row(SessionKind kind) const {
        for (const auto& each : sheet_->rows())
            if (each->kind == kind)
                return *each;
        throw std::logic_error("no row");
    }
};

// Five rows of 38 between margins of 8, the separator and the band: 247 high at 100 %.
TEST_F(SessionKindSheetWindowTests, IsAsWideAsTheScaledBaseHeldToTheCoveredWindow) {
    struct Case { int percent; int covered; int width; int height; };
    const Case cases[] = {{100, 300, 268, 247}, {100, 1000, 420, 247}, {125, 1000, 525, 311}, {150, 500, 468, 370}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + " % over " + std::to_string(c.covered));
        InterfaceSize::shared().set(InterfaceScale::stored(c.percent));
        show(c.covered);
        Gtk::Widget& content = sheet_->content();
        EXPECT_TRUE(spinUntil([&] { return content.get_width() == c.width; })) << content.get_width();
        EXPECT_EQ(content.get_height(), c.height);
        EXPECT_EQ(sheet_->host().window()->get_width(), c.width);
        for (const auto& each : sheet_->rows())
            EXPECT_EQ(each->get_height(), InterfaceScale::stored(c.percent).scaled(SessionKindRow::height));
        close();
    }
}

// A long band title gives way, cut at its tail, before it reaches "Start".
TEST_F(SessionKindSheetWindowTests, TheBandTitleIsCutBeforeTheHint) {
    show(300, SessionKind::terminal, "What runs to the right of \u201c" + std::string(200, 'x') + "\u201d");
    const Gtk::Label& title = sheet_->bandTitle();
    ASSERT_TRUE(spinUntil([&] { return title.get_width() > 0; }));
    EXPECT_TRUE(title.get_layout()->is_ellipsized());
    EXPECT_LE(title.get_width(), 268 - 20 - 16);
}

// Assistive software reads radio buttons named after their kinds, the highlighted one checked,
// and its press picks the kind at once.
TEST_F(SessionKindSheetWindowTests, RowsAreRadioButtonsThatAnAssistivePressPicks) {
    show(1000, SessionKind::codex);
    for (const auto& each : sheet_->rows()) {
        SCOPED_TRACE(std::string(name(each->kind)));
        EXPECT_TRUE(hasRole(*each, GTK_ACCESSIBLE_ROLE_RADIO));
        EXPECT_EQ(propertyMismatch(*each, GTK_ACCESSIBLE_PROPERTY_LABEL, std::string(name(each->kind)).c_str()), "");
        EXPECT_EQ(stateMismatch(*each, GTK_ACCESSIBLE_STATE_CHECKED,
                                each->kind == SessionKind::codex ? GTK_ACCESSIBLE_TRISTATE_TRUE
                                                                 : GTK_ACCESSIBLE_TRISTATE_FALSE),
                  "");
        EXPECT_EQ(each->isChosen(), each->kind == SessionKind::codex);
    }
    EXPECT_EQ(row(SessionKind::fx).badge().drawn, "4");
    EXPECT_EQ(propertyMismatch(const_cast<ChordBadge&>(row(SessionKind::fx).badge()), GTK_ACCESSIBLE_PROPERTY_LABEL, "fx"),
              "");
    EXPECT_TRUE(gtk_widget_activate(GTK_WIDGET(row(SessionKind::fx).gobj())));
    ASSERT_TRUE(spinUntil([&] { return answered_ == 1; }, 2s));
    EXPECT_EQ(answer_, SessionKind::fx);
    EXPECT_FALSE(sheet_->host().isUp());
}

TEST_F(SessionKindSheetWindowTests, AHiddenWindowAnswersNothingWhateverWasChosen) {
    show(1000, SessionKind::vorel);
    covered_->set_visible(false);
    ASSERT_TRUE(spinUntil([&] { return answered_ == 1; }, 2s));
    EXPECT_EQ(answer_, std::nullopt);
    // A row pressed after the end picks nothing more.
    gtk_widget_activate(GTK_WIDGET(row(SessionKind::fx).gobj()));
    spinFor(100ms);
    EXPECT_EQ(answered_, 1);
}

// The terminal's mark is text; every other mark is our drawing, from the program's resources.
TEST_F(SessionKindSheetWindowTests, EachAgentRowShowsItsDrawing) {
    const TemporaryFolder folder;
    const CapturedErrors errors(folder.path() / "log");
    show(1000);
    for (const auto& each : sheet_->rows()) {
        SCOPED_TRACE(std::string(name(each->kind)));
        const bool terminal = each->kind == SessionKind::terminal;
        EXPECT_EQ(each->mark().hasImage(), !terminal);
        EXPECT_EQ(std::string(each->prompt().get_text()), terminal ? ">_" : "");
        if (!terminal) {
            EXPECT_EQ(each->mark().get_width(), 16);
            EXPECT_EQ(each->mark().get_height(), 16);
        }
    }
    EXPECT_EQ(errors.text().find("session mark"), std::string::npos) << errors.text();
}

// The folder is looked for once per process; a mark that cannot be had is logged each time a
// row is built, with what went wrong, and the row shows no drawing.
TEST_F(SessionKindSheetWindowTests, AMissingMarkIsLoggedForEachRowAndNeverStopsTheSheet) {
    TemporaryFolder folder;
    // A resource folder of files named as the marks that are no drawings at all.
    for (const char* kind : {"claude", "codex", "fx", "vorel"})
        write(folder.path() / ("kind-" + std::string(kind) + ".svg"), "no drawing here\n");
    write(folder.path() / "marks.gresource.xml",
              "<gresources><gresource prefix=\"/test/lumvane/marks\"><file>kind-claude.svg</file>"
              "<file>kind-codex.svg</file><file>kind-fx.svg</file><file>kind-vorel.svg</file></gresource></gresources>\n");
    int status = -1;
    Glib::spawn_sync(folder.path().string(),
                     {"glib-compile-resources", "--target=marks.gresource", "marks.gresource.xml"},
                     Glib::SpawnFlags::SEARCH_PATH, {}, nullptr, nullptr, &status);
    ASSERT_EQ(status, 0);
    GResource* notDrawings = g_resource_load((folder.path() / "marks.gresource").c_str(), nullptr);
    ASSERT_NE(notDrawings, nullptr);
    g_resources_register(notDrawings);

    struct Case {
        std::optional<std::string> folder;
        std::string detail; // of claude's mark
    };
    const Case cases[] = {
        {std::nullopt, "kind-claude.svg: no resource bundle beside the app"},
        {"/app/lumvane/Lumvane/Artwork", "kind-claude.svg: not in /app/lumvane/Lumvane/Artwork"},
        {"/test/lumvane/marks", "/test/lumvane/marks/kind-claude.svg: not an image this system can draw"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail);
        int asked = 0;
        SessionKindMarks::findWith([&] {
            ++asked;
            return c.folder;
        });
        std::string logged;
        {
            const CapturedErrors errors(folder.path() / "log");
            for (int sheet = 0; sheet < 2; ++sheet) {
                show(1000);
                EXPECT_EQ(std::string(row(SessionKind::terminal).prompt().get_text()), ">_");
                for (const auto& each : sheet_->rows())
                    EXPECT_FALSE(each->mark().hasImage());
                close();
            }
            logged = errors.text();
        }
        EXPECT_EQ(asked, 1);
        std::size_t lines = 0;
        for (auto at = logged.find("session mark is not in the bundle"); at != std::string::npos;
             at = logged.find("session mark is not in the bundle", at + 1))
            ++lines;
        EXPECT_EQ(lines, 8u) << logged;
        EXPECT_NE(logged.find(c.detail), std::string::npos) << logged;
    }
    g_resources_unregister(notDrawings);
    g_resource_unref(notDrawings);
}

} // namespace
} // namespace lumvane
