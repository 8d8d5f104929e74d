// The terminal font families against the fonts installed on this machine.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include <gtkmm/settings.h>

#include "Lumvane/SettingsWindow/TerminalFonts.h"
#include "Support/GtkLoop.h"

namespace lumvane {
namespace {

// Checks the family list, its change callback and the faces made from a family against the
// machine's real fonts, so DejaVu Sans Mono has to be installed. The list and the callback belong
// to the whole process, and a new fontconfig timestamp in GTK's settings is what signals a changed
// font set.
class TerminalFontsWindowTests : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::startGtk(); }

    static bool listed(const std::string& family) {
        const auto& families = TerminalFonts::families();
        return std::find(families.begin(), families.end(), family) != families.end();
    }
};

TEST_F(TerminalFontsWindowTests, ListsOnlyVisibleMonospacedFamiliesAndKeepsTheList) {
    EXPECT_TRUE(listed("DejaVu Sans Mono"));
    EXPECT_FALSE(listed("DejaVu Sans"));
    for (const auto& family : TerminalFonts::families())
        EXPECT_NE(family.front(), '.') << family;
    // Equal addresses mean that the second call returned the kept list and not a new one.
    EXPECT_EQ(&TerminalFonts::families(), &TerminalFonts::families());
}

TEST_F(TerminalFontsWindowTests, AFontSetChangeRunsOnlyTheFirstCallbackAndReadsAgain) {
    int first = 0;
    int second = 0;
    TerminalFonts::observeChanges([&] { ++first; });
    TerminalFonts::observeChanges([&] { ++second; });
    const auto settings = Gtk::Settings::get_default();
    // One more than the current value is sure to differ from it. The callback runs during the
    // assignment, so the counts are read without spinning.
    settings->property_gtk_fontconfig_timestamp() = settings->property_gtk_fontconfig_timestamp().get_value() + 1;
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(listed("DejaVu Sans Mono"));
}

TEST_F(TerminalFontsWindowTests, AFaceIsTheFamilyAtTheSizeOrTheFallback) {
    struct Case {
        std::optional<std::string> family;
        double points;
        const char* shown;
    };
    const Case cases[] = {
        {"DejaVu Sans Mono", 12.5, "DejaVu Sans Mono"},
        {"No Such Family", 11, TerminalFonts::fallbackFamily},
        {std::nullopt, 14, TerminalFonts::fallbackFamily},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family.value_or("none"));
        const auto face = TerminalFonts::font(c.family, c.points);
        EXPECT_EQ(face.get_family(), c.shown);
        // Pango counts 1024 units to a point, so 12.5 points give 12800. The fallback keeps the
        // size asked for.
        EXPECT_EQ(face.get_size(), static_cast<int>(c.points * PANGO_SCALE));
    }
}

} // namespace
} // namespace lumvane
