/*
 * Checks how a stored family name and the installed families resolve to the system font, a found
 * family or a missing one. A missing font keeps the stored name but reports no drawn family.
 * Equality and hashing must agree on both the case and the name, since fonts are used as set keys.
 */
#include "LumvaneCore/State/TerminalFont.h"

#include <unordered_set>

#include <gtest/gtest.h>

namespace lumvane {
namespace {

TEST(TerminalFontTests, AStoredFamilyIsDrawnOnlyWhenInstalledUnderExactlyThatName) {
    const std::vector<std::string> installed{"DejaVu Sans Mono", "JetBrains Mono"};
    struct Case { std::optional<std::string> stored; TerminalFont font; std::optional<std::string> drawn; };
    // Letter case and trailing spaces count: "jetbrains mono" and "JetBrains Mono " are both
    // missing although "JetBrains Mono" is installed.
    const Case cases[] = {
        {std::nullopt, TerminalFont::systemMonospaced(), std::nullopt},
        {"JetBrains Mono", TerminalFont::family("JetBrains Mono"), "JetBrains Mono"},
        {"jetbrains mono", TerminalFont::missing("jetbrains mono"), std::nullopt},
        {"Fira Code", TerminalFont::missing("Fira Code"), std::nullopt},
        {"JetBrains Mono ", TerminalFont::missing("JetBrains Mono "), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("none"));
        const TerminalFont font = TerminalFont::of(c.stored, installed);
        EXPECT_EQ(font, c.font);
        EXPECT_EQ(font.drawnFamily(), c.drawn);
    }
    EXPECT_EQ(TerminalFont::of("JetBrains Mono", {}), TerminalFont::missing("JetBrains Mono"));
    EXPECT_EQ(TerminalFont::defaultName, "System monospaced");
}

TEST(TerminalFontTests, HashesTellTheCasesAndNamesApart) {
    const std::unordered_set<TerminalFont> fonts{TerminalFont::family("Hack"), TerminalFont::missing("Hack"),
                                                 TerminalFont::family("Iosevka"), TerminalFont::systemMonospaced(),
                                                 TerminalFont::of("Hack", {"Hack"})};
    // Five fonts go in, but the resolved "Hack" equals family("Hack") and collapses into it,
    // leaving four.
    EXPECT_EQ(fonts.size(), 4u);
    EXPECT_EQ(std::hash<TerminalFont>{}(TerminalFont::of("Hack", {"Hack"})),
              std::hash<TerminalFont>{}(TerminalFont::family("Hack")));
    // A set would still work if these collided, so this separately requires the case to affect the
    // hash.
    EXPECT_NE(std::hash<TerminalFont>{}(TerminalFont::family("Hack")),
              std::hash<TerminalFont>{}(TerminalFont::missing("Hack")));
}

} // namespace
} // namespace lumvane
