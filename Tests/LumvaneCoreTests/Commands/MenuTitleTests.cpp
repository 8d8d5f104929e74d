/*
 * Exercises three text operations on menu titles: casing words, putting names into slot markers
 * and shortening to a number of characters. Casing also takes the names and inserts them without
 * changing their letters, so a title and its names are best handed over together. All three work
 * on Unicode text, where one visible character may span several code points.
 */
#include "LumvaneCore/Commands/MenuTitle.h"

#include <gtest/gtest.h>

using lumvane::MenuTitle;

namespace {

// Held as a std::string so that the marker can be joined to literals with + in the titles below.
const std::string slot(MenuTitle::slot);

} // namespace

TEST(MenuTitleTests, TitleCaseKeepsSmallWordsInsideLowerCase) {
    struct Case {
        std::string title;
        std::string cased;
    };
    const Case cases[] = {
        {"Go to row 1 in main window", "Go to Row 1 in Main Window"},
        {"Choose a session kind\u2026", "Choose a Session Kind\u2026"},
        {"Copy session ID", "Copy Session ID"},
        {"Find next in terminal", "Find Next in Terminal"},
        {"Detach row into window", "Detach Row Into Window"},
        {"Check for Updates\u2026", "Check for Updates\u2026"},
        {"to do", "To Do"},
        {"in", "In"},
        {"one of, two", "One of, Two"},
        {"open (the) door", "Open (the) Door"},
        {"wait\u2026 for it", "Wait\u2026 for It"},
        {"a \u2014 b", "A \u2014 B"},
        {"\u2014 a", "\u2014 A"},
        {"go 2nd (left) " + slot, "Go 2nd (left) " + slot},
        {"new  session", "New  Session"},
        {"new\tsession", "New\tsession"},
        {"e\u0301cole du soir", "E\u0301cole Du Soir"},
        {"\u00FCber \u00DFig", "\u00DCber SSig"},
        {"\u00DFa \u00DFb \u00DFc", "SSa SSb SSc"},
        {"", ""},
        {"   ", "   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(MenuTitle::titleCase(c.title, {}), c.cased);
    }
}

TEST(MenuTitleTests, FilledNamesKeepTheirOwnLetters) {
    EXPECT_EQ(MenuTitle::titleCase("Project settings \u2014 " + slot + "\u2026", {"my-app"}),
              "Project Settings \u2014 my-app\u2026");
    // Casing the finished text would turn the name into "the App"; the expected result keeps it as
    // given.
    EXPECT_EQ(MenuTitle::titleCase("New session row in " + slot, {"the app"}), "New Session Row in the app");
    EXPECT_EQ(MenuTitle::titleCase(slot + " of " + slot, {"x", "y"}), "x of y");
}

TEST(MenuTitleTests, FillReplacesSlotsInOrder) {
    const std::string title = "New session row in " + slot;
    // Missing names leave their slots standing, and surplus names are ignored: three slots with
    // two names keep the third marker.
    EXPECT_EQ(MenuTitle::fill(title, {}), title);
    EXPECT_EQ(MenuTitle::fill(title, {"Tools", "Work"}), "New session row in Tools");
    EXPECT_EQ(MenuTitle::fill(slot + " in " + slot + " and " + slot, {"a", "b"}), "a in b and " + slot);
    EXPECT_EQ(MenuTitle::fill("no slot", {"a"}), "no slot");
}

TEST(MenuTitleTests, CutCountsUserPerceivedCharacters) {
    struct Case {
        std::string title;
        std::size_t count;
        std::string cut;
    };
    // A title that fits is returned untouched, outer spaces included. A shortened one is trimmed
    // at both ends after the cut: " \tabc" cut to 3 is " \ta", which becomes "a". A letter with
    // its combining accent counts as one character, as does a flag made of two code points.
    const Case cases[] = {
        {"New session right", 4, "New"},
        {"New session right", 3, "New"},
        {"New session right", 17, "New session right"},
        {"New session right", 40, "New session right"},
        {" \tabc", 3, "a"},
        {"  abc  ", 7, "  abc  "},
        {"e\u0301e\u0301x", 2, "e\u0301e\u0301"},
        {"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 1, "\U0001F1E9\U0001F1EA"},
        {"abc", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + " to " + std::to_string(c.count));
        EXPECT_EQ(MenuTitle::cut(c.title, c.count), c.cut);
    }
}
