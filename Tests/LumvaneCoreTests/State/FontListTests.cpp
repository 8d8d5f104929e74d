/*
 * Drives the font list as a small state machine, in which the installed families, the chosen
 * family, the filter text and a character map together decide the rows, the lit row, the sample
 * and the note. Keys go through press, whose answer says what the list did or whether the field or
 * the walk gets the key. Choice and light are separate: typing a filter can move the light but
 * leaves the choice alone, while browsing changes both. The filter has to be set before the press,
 * as the same key can answer differently without one.
 */
#include "LumvaneCore/State/FontList.h"

#include <gtest/gtest.h>

namespace lumvane {
namespace {

using Row = FontList::Row;
using Answer = FontList::Answer;
using Families = std::vector<std::string>;

// macOS virtual key codes. Zero is the A key, so it cannot stand for "no key" here.
constexpr std::uint16_t tab = 48, space = 49, escape = 53, ret = 36, enter = 76, home = 115, end = 119;
constexpr std::uint16_t pageUp = 116, pageDown = 121, down = 125, up = 126, letterA = 0;
const Modifiers none;

// Neither sorted nor uniform in case, so the row orders expected below depend on the list's own
// sorting. A family added here shifts the paging results too.
const Families installed{"Menlo", "gamma Mono", "alpha", "Beta", "Fira Code", "Courier", "Monaco", "Iosevka"};

// The titles of the rows, for compact comparison.
std::vector<std::string> titles(const FontList& list) {
    std::vector<std::string> shown;
    for (const auto& row : list.rows()) shown.push_back(row.title());
    return shown;
}

// Returns nothing when no row is lit, which keeps that state apart from the system row at index 0.
std::optional<std::string> litTitle(const FontList& list) {
    const auto index = list.litIndex();
    if (!index) return std::nullopt;
    return list.rows()[*index].title();
}

TEST(FontListTests, RowsAreTheSystemRowThenTheFamiliesInCaseBlindOrder) {
    // Six names give five families: the second Beta is an exact repeat and is dropped, while beta
    // differs in case and stays, after its capitalised twin.
    const FontList list({"gamma", "Beta", "alpha", "Beta", "beta", "Alpha"}, std::nullopt, {});
    EXPECT_EQ(list.installed(), (Families{"Alpha", "alpha", "Beta", "beta", "gamma"}));
    EXPECT_EQ(titles(list), (Families{"System monospaced", "Alpha", "alpha", "Beta", "beta", "gamma"}));
    EXPECT_EQ(list.rows()[0], (Row{std::nullopt, Row::Tag::defaultFont}));
    EXPECT_EQ(title(Row::Tag::defaultFont), "Default");
    EXPECT_EQ(list.litIndex(), 0u);
    EXPECT_EQ(list.sampleFamily(), std::nullopt);
    EXPECT_EQ(list.note(), std::nullopt);
}

// A missing family stays chosen and gets a row directly after the system row, ahead of the sorted
// families, but offers no sample.
TEST(FontListTests, AChosenFamilyThatIsGoneIsTaggedAndNoted) {
    FontList list(installed, "PragmataPro", {});
    ASSERT_GE(list.rows().size(), 2u);
    EXPECT_EQ(list.rows()[1], (Row{"PragmataPro", Row::Tag::notInstalled}));
    EXPECT_EQ(title(Row::Tag::notInstalled), "Not installed");
    EXPECT_EQ(list.litIndex(), 1u);
    EXPECT_EQ(list.sampleFamily(), std::nullopt);
    EXPECT_EQ(list.note(), "PragmataPro is not installed. Panes use System monospaced until it returns.");

    list.installedChanged({"PragmataPro", "Menlo"});
    EXPECT_EQ(titles(list), (Families{"System monospaced", "Menlo", "PragmataPro"}));
    EXPECT_EQ(list.litIndex(), 2u);
    EXPECT_EQ(list.sampleFamily(), "PragmataPro");
    EXPECT_EQ(list.note(), std::nullopt);
}

TEST(FontListTests, TheFilterChoosesRowsAndTheLitRow) {
    // The system row is shown whatever the filter, but it is lit as a match only if its own title
    // contains the text. It does for "mono", even with Menlo chosen; it does not for "CO", so
    // Courier, the first match, is lit. When nothing matches, it is lit only if no family is
    // chosen.
    struct Case {
        const char* name;
        std::optional<std::string> chosen;
        std::string filter;
        Families rows;
        std::optional<std::string> lit;
        bool hasFilter;
    };
    const Case cases[] = {
        {"case-blind containment", std::nullopt, "CO", {"System monospaced", "Courier", "Fira Code", "Monaco"},
         "Courier", true},
        {"mono lights the system row", "Menlo", "mono", {"System monospaced", "gamma Mono"}, "System monospaced",
         true},
        {"a missing chosen family is lit first", "Comic Mono", "  ic  ", {"System monospaced", "Comic Mono"},
         "Comic Mono", true},
        {"surrounding spaces are no filter", "Menlo", " \t ",
         {"System monospaced", "alpha", "Beta", "Courier", "Fira Code", "gamma Mono", "Iosevka", "Menlo", "Monaco"},
         "Menlo", true},
        {"nothing matches, nothing chosen", std::nullopt, "zzz", {"System monospaced"}, "System monospaced", true},
        {"nothing matches, a family chosen", "Menlo", "zzz", {"System monospaced"}, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FontList list(installed, c.chosen, {});
        list.setFilter(c.filter);
        EXPECT_EQ(titles(list), c.rows);
        EXPECT_EQ(litTitle(list), c.lit);
        // Blanks alone still count as a filter, although they are trimmed before matching and hide
        // no row.
        EXPECT_EQ(list.hasFilter(), c.hasFilter);
        EXPECT_EQ(list.chosen(), c.chosen);
    }
}

TEST(FontListTests, AFilterTypedUnderAnotherLayoutMatchesTheLatinName) {
    // A Cyrillic layout: the keys of i, o, s print ш, щ, ы.
    const FontList::Characters cyrillic{{U'ш', U'i'}, {U'щ', U'o'}, {U'ы', U's'}};
    FontList list(installed, std::nullopt, cyrillic);
    list.setFilter("шщы");
    // The map turns the typed text into "ios", which Iosevka contains when case is ignored.
    EXPECT_EQ(titles(list), (Families{"System monospaced", "Iosevka"}));
    EXPECT_EQ(litTitle(list), "Iosevka");

    // Without the map nothing matches any more, and the system row is lit as nothing is chosen.
    list.charactersChanged({});
    EXPECT_EQ(titles(list), (Families{"System monospaced"}));
    EXPECT_EQ(list.litIndex(), 0u);
    EXPECT_EQ(list.characters(), FontList::Characters{});
}

TEST(FontListTests, ArrowsAndPagesBrowseWithinTheRows) {
    // A page is five rows: from index 0 it reaches gamma Mono at 5, and from Iosevka at 6 it stops
    // at the last row, 8. An arrow that cannot move is swallowed. With nothing lit, a downward key
    // lands on the first row instead of stepping past it. Home and End browse only while the
    // filter is empty.
    struct Case {
        const char* name;
        std::optional<std::string> chosen;
        std::string filter;
        std::uint16_t code;
        Answer answer;
        std::optional<std::string> lit;
    };
    // Rows without filter: System, alpha, Beta, Courier, Fira Code, gamma Mono, Iosevka, Menlo, Monaco.
    const Case cases[] = {
        {"down", std::nullopt, "", down, Answer::browsed, "alpha"},
        {"up from the first", std::nullopt, "", up, Answer::swallowed, "System monospaced"},
        {"down from the last", "Monaco", "", down, Answer::swallowed, "Monaco"},
        {"page down", std::nullopt, "", pageDown, Answer::browsed, "gamma Mono"},
        {"page down stops at the last", "Iosevka", "", pageDown, Answer::browsed, "Monaco"},
        {"page up stops at the first", "Courier", "", pageUp, Answer::browsed, "System monospaced"},
        {"home", "Menlo", "", home, Answer::browsed, "System monospaced"},
        {"end", std::nullopt, "", end, Answer::browsed, "Monaco"},
        {"home while filtering goes to the field", "Menlo", "o", home, Answer::field, "System monospaced"},
        {"end while filtering goes to the field", "Menlo", "fira", end, Answer::field, "Fira Code"},
        {"down with nothing lit lights the first", "Menlo", "zzz", down, Answer::browsed, "System monospaced"},
        {"page down with nothing lit", "Menlo", "zzz", pageDown, Answer::browsed, "System monospaced"},
        {"up with nothing lit", "Menlo", "zzz", up, Answer::swallowed, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FontList list(installed, c.chosen, {});
        list.setFilter(c.filter);
        const auto before = list.chosen();
        EXPECT_EQ(list.press(c.code, none, false), c.answer);
        EXPECT_EQ(litTitle(list), c.lit);
        if (c.answer == Answer::browsed) {
            // Browsing chooses the row at once, without Return. A row built from the choice alone
            // yields the title to compare, which is the system row's when no family is chosen.
            EXPECT_EQ((Row{list.chosen(), std::nullopt}.title()), *c.lit);
            EXPECT_EQ(list.sampleFamily(), list.chosen());
        } else {
            EXPECT_EQ(list.chosen(), before);
        }
    }
}

TEST(FontListTests, KeysThatAreNotTheListsGoToTheFieldOrTheWalk) {
    struct Case { const char* name; std::uint16_t code; Modifiers held; Answer answer; };
    const Case cases[] = {
        {"tab walks", tab, none, Answer::walk},
        {"shift-tab walks", tab, Modifiers::shift, Answer::walk},
        {"control-tab to the field", tab, Modifiers::control, Answer::field},
        {"space", space, none, Answer::field},
        {"a letter", letterA, none, Answer::field},
        {"shift-down", down, Modifiers::shift, Answer::field},
        {"command-return", ret, Modifiers::command, Answer::field},
        {"option-escape", escape, Modifiers::option, Answer::field},
        {"escape with an empty filter walks", escape, none, Answer::walk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FontList list(installed, "Menlo", {});
        // The copy is compared as a whole after the press, so a key passed on may not alter the
        // list.
        const FontList before = list;
        EXPECT_EQ(list.press(c.code, c.held, false), c.answer);
        EXPECT_EQ(list, before);
    }
}

TEST(FontListTests, ReturnUsesTheLitRowAndEmptiesTheFilter) {
    FontList list(installed, "Menlo", {});
    list.setFilter("fira");
    // The last argument marks a repeat from a held key. A repeated Return is swallowed, so only
    // the fresh Enter below chooses Fira Code.
    EXPECT_EQ(list.press(ret, none, true), Answer::swallowed);
    EXPECT_EQ(list.chosen(), "Menlo");
    EXPECT_EQ(list.press(enter, none, false), Answer::used);
    EXPECT_EQ(list.chosen(), "Fira Code");
    EXPECT_EQ(list.filter(), "");
    EXPECT_EQ(litTitle(list), "Fira Code");

    // With nothing matching and nothing lit Return does nothing, until the system row is clicked.
    list.setFilter("zzz");
    EXPECT_EQ(list.press(ret, none, false), Answer::swallowed);
    // A row must be in the list at that moment to be used: Menlo is installed, but "zzz" hides it.
    EXPECT_FALSE(list.use(Row{"Menlo", std::nullopt}));
    EXPECT_TRUE(list.use(Row{std::nullopt, Row::Tag::defaultFont}));
    EXPECT_EQ(list.chosen(), std::nullopt);
    EXPECT_EQ(list.press(ret, none, false), Answer::used);
    EXPECT_EQ(list.chosen(), std::nullopt);

    // Nothing chosen and nothing matching: the system row is lit, but Return needs a pick.
    list.setFilter("zzz");
    EXPECT_EQ(list.litIndex(), 0u);
    EXPECT_EQ(list.press(ret, none, false), Answer::swallowed);
}

TEST(FontListTests, EscapeClearsTheFilterOnceWhileHeld) {
    FontList list(installed, "Menlo", {});
    list.setFilter("co");
    // Courier is lit as the first match for "co", so Down chooses Fira Code, and clearing the
    // filter afterwards keeps that choice.
    ASSERT_EQ(list.press(down, none, false), Answer::browsed);
    EXPECT_EQ(list.chosen(), "Fira Code");
    EXPECT_EQ(list.press(escape, none, false), Answer::cleared);
    EXPECT_EQ(list.filter(), "");
    EXPECT_EQ(litTitle(list), "Fira Code");
    // Repeats of the Escape that cleared the filter are swallowed, so one long press does not also
    // walk. That takes a fresh press.
    EXPECT_EQ(list.press(escape, none, true), Answer::swallowed);
    EXPECT_EQ(list.press(escape, none, true), Answer::swallowed);
    EXPECT_EQ(list.press(escape, none, false), Answer::walk);

    // Another key between the presses ends the hold.
    list.setFilter("x");
    EXPECT_EQ(list.press(escape, none, false), Answer::cleared);
    EXPECT_EQ(list.press(letterA, none, false), Answer::field);
    EXPECT_EQ(list.press(escape, none, true), Answer::walk);
}

TEST(FontListTests, StoredChangesResetAndLeaving) {
    FontList list(installed, "Menlo", {});
    list.setFilter("o");
    list.storedChanged("Monaco");
    EXPECT_EQ(list.chosen(), "Monaco");
    EXPECT_EQ(list.filter(), "o");
    list.leave();
    EXPECT_EQ(list.filter(), "");
    EXPECT_EQ(litTitle(list), "Monaco");

    list.setFilter("beta");
    list.reset();
    EXPECT_EQ(list.chosen(), std::nullopt);
    EXPECT_EQ(list.filter(), "");
    EXPECT_EQ(list.litIndex(), 0u);

    // A lit family that is uninstalled under the filter is replaced by the filter's first match.
    list.setFilter("m");
    // End goes to the field and moves nothing, as there is a filter. Down then starts from the
    // system row, which itself matches "m".
    ASSERT_EQ(list.press(end, none, false), Answer::field);
    ASSERT_EQ(list.press(down, none, false), Answer::browsed);
    ASSERT_EQ(litTitle(list), "gamma Mono");
    list.installedChanged({"Menlo", "Monaco"});
    EXPECT_EQ(titles(list), (Families{"System monospaced", "gamma Mono", "Menlo", "Monaco"}));
    // gamma Mono was chosen by browsing, so it keeps its row and its light after removal.
    EXPECT_EQ(litTitle(list), "gamma Mono");
    EXPECT_EQ(list.sampleFamily(), std::nullopt);
    list.storedChanged(std::nullopt);
    list.setFilter("men");
    // Menlo is lit here only as a match and is not chosen, so its removal takes the row away and
    // the light falls to the system row.
    list.installedChanged({"Monaco"});
    EXPECT_EQ(titles(list), (Families{"System monospaced"}));
    EXPECT_EQ(list.litIndex(), 0u);
}

} // namespace
} // namespace lumvane
