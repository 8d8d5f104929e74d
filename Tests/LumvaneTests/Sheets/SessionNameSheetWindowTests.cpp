// The session name sheet over a real window: its size, what assistive software reads, and its
// answer when it goes without a key.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sheets/SessionNameSheet.h"
#include "LumvaneCore/ProgramOutput/PromptTitle.h"
#include "Support/GtkLoop.h"
#include "Support/SheetOverWindow.h"

namespace lumvane {
namespace {

using namespace std::chrono_literals;
using lumvane::testing::spinUntil;

// A session whose automatic name is its program's title, "Fix the build".
SessionNaming naming(const std::string& name) {
    Session session(Uuid::random(), SessionKind::claude, "/tmp/app", "Fix the build");
    if (!name.empty()) {
        EXPECT_TRUE(session.rename(name));
    }
    return SessionNaming(session, "/tmp", PromptTitle{});
}

class SessionNameSheetWindowTests : public lumvane::testing::SheetOverWindow<SessionNameSheet, std::string> {
protected:
    static void SetUpTestSuite() { lumvane::testing::startGtk(); }

    void TearDown() override {
        SheetOverWindow::TearDown();
        InterfaceSize::shared().set(InterfaceScale{});
    }

    void show(int coveredWidth, const std::string& name = "build") {
        cover(coveredWidth);
        sheet_ = SessionNameSheet::make(naming(name));
        sheet_->show(*covered_, answering());
        ASSERT_TRUE(spinUntil([&] { return sheet_->frame().content().get_width() > 0; }));
    }
};

TEST_F(SessionNameSheetWindowTests, IsAsWideAsTheScaledBaseHeldToTheCoveredWindow) {
    struct Case { int percent; int covered; int width; };
    const Case cases[] = {{100, 300, 268}, {100, 1000, 420}, {125, 1000, 525}, {150, 500, 468}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.percent) + " % over " + std::to_string(c.covered));
        InterfaceSize::shared().set(InterfaceScale::stored(c.percent));
        show(c.covered);
        Gtk::Widget& content = sheet_->frame().content();
        EXPECT_EQ(content.get_width(), c.width);
        int minimum = 0, natural = 0, ignored = 0;
        content.measure(Gtk::Orientation::VERTICAL, c.width, minimum, natural, ignored, ignored);
        EXPECT_EQ(content.get_height(), natural);
        EXPECT_EQ(sheet_->frame().host().window()->get_height(), natural);
        close();
    }
}

TEST_F(SessionNameSheetWindowTests, TheFieldIsLabelledAndCarriesTheAutomaticNameAsItsPlaceholder) {
    show(900, "");
    Gtk::Entry& field = sheet_->frame().field();
    const std::string automatic = "Fix the build";
    EXPECT_EQ(std::string(field.get_placeholder_text()), automatic);
    EXPECT_EQ(std::string(field.get_text()), "");
    for (const auto& [property, value] : {std::pair{GTK_ACCESSIBLE_PROPERTY_LABEL, std::string("Session name")},
                                          std::pair{GTK_ACCESSIBLE_PROPERTY_PLACEHOLDER, automatic}}) {
        char* failure = gtk_test_accessible_check_property(GTK_ACCESSIBLE(field.gobj()), property, value.c_str());
        EXPECT_EQ(failure, nullptr) << failure;
        g_free(failure);
    }
    EXPECT_TRUE(gtk_test_accessible_has_role(GTK_ACCESSIBLE(field.gobj()), GTK_ACCESSIBLE_ROLE_TEXT_BOX));
}

// A selection is one per display: a field selecting text in another program on it takes it from
// this one, so this suite runs alone.
class SessionNameSheetFocusWindowTests : public SessionNameSheetWindowTests {};

TEST_F(SessionNameSheetFocusWindowTests, OpensWithTheWholeNameSelectedInTheFocusedField) {
    show(900, "build server");
    Gtk::Entry& field = sheet_->frame().field();
    Gtk::Widget* focus = sheet_->frame().host().window()->get_focus();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->is_ancestor(field));
    int start = -1, end = -1;
    ASSERT_TRUE(field.get_selection_bounds(start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, static_cast<int>(std::string("build server").size()));
}

// The caller drops the sheet, or the covered window goes, before a key: the answer still comes,
// once, and is nothing.
TEST_F(SessionNameSheetWindowTests, GoingWithoutAKeyAnswersNothingOnce) {
    for (const bool dropSheet : {true, false}) {
        SCOPED_TRACE(dropSheet ? "sheet dropped" : "covered window hidden");
        show(900);
        answer_ = "stale";
        if (dropSheet)
            sheet_.reset();
        else
            covered_->set_visible(false);
        ASSERT_TRUE(spinUntil([&] { return answered_ > 0; }));
        lumvane::testing::spinFor(200ms);
        EXPECT_EQ(answered_, 1);
        EXPECT_EQ(answer_, std::nullopt);
        close();
    }
}

} // namespace
} // namespace lumvane
