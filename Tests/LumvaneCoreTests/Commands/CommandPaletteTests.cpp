/*
 * Checks how palette entries are made, searched, grouped and looked up by row position. Short
 * builders make entries that perform an action or reach a place, and a palette is built from a
 * list of them. A query then runs over their titles, keywords and joined texts, giving a ranked
 * list or titled groups, or a message when nothing matches. The last test builds a palette from an
 * earlier one and holds it to the results of one built from nothing.
 */
#include "LumvaneCore/Commands/CommandPalette.h"

#include <gtest/gtest.h>

#include "Support/SessionListBuilders.h"

using namespace lumvane;

namespace {

using Destination = CommandPalette::Destination;
using Entry = CommandPalette::Entry;

Uuid uuid(std::uint8_t last) { return Uuid(Uuid::Bytes{0, 0, 0, 0, 0, 0, 0x40, 0, 0x80, 0, 0, 0, 0, 0, 0, last}); }

Entry action(Action action, std::optional<std::string> subtitle = std::nullopt) {
    return Entry::acting(action, std::nullopt, false, std::nullopt, std::move(subtitle), std::nullopt);
}

Entry place(Destination destination, std::string title, std::optional<std::string> subtitle = std::nullopt,
            bool leads = false) {
    return Entry::reaching(std::move(destination), std::move(title), std::move(subtitle), false, std::nullopt,
                           std::nullopt, {}, leads);
}

Entry row(std::string title, std::uint8_t id = 1) {
    return place(Destination::row(SessionList::Line::ID::session(uuid(id))), std::move(title), "Row 1");
}

std::vector<std::string> titles(const std::vector<Entry>& entries) {
    std::vector<std::string> found;
    for (const Entry& entry : entries)
        found.push_back(entry.title);
    return found;
}

std::vector<std::string> groupTitles(const std::vector<CommandPalette::Group>& groups) {
    std::vector<std::string> found;
    for (const auto& group : groups)
        found.push_back(group.title);
    return found;
}

} // namespace

TEST(CommandPaletteTests, EntriesOfActionsAndPlaces) {
    const Entry plain = action(Action::newSession);
    EXPECT_EQ(plain.title, "New session");
    EXPECT_EQ(plain.accelerator, Action::newSession);
    EXPECT_EQ(plain.id(), Entry::ID::command(Action::newSession));
    EXPECT_EQ(plain.destination, std::nullopt);
    EXPECT_FALSE(plain.leads);
    EXPECT_TRUE(plain.keywords.empty());

    // An action made without a session is identified by its command and carries its key. Made for
    // a session, it is identified by that session's pane and drops the key, so it counts as a
    // place.
    const Entry forSession = Entry::acting(Action::closeSession, "Close “api”", true, uuid(5), "Session", std::nullopt);
    EXPECT_EQ(forSession.title, "Close “api”");
    EXPECT_EQ(forSession.destination, Destination::pane(uuid(5)));
    EXPECT_EQ(forSession.id(), Entry::ID::destination(Destination::pane(uuid(5))));
    EXPECT_EQ(forSession.session, uuid(5));
    EXPECT_EQ(forSession.accelerator, std::nullopt);
    EXPECT_TRUE(forSession.isWaiting);

    EXPECT_EQ(action(Action::workspaceSettings).keywords, (std::vector<std::string>{"remove", "delete", "rename"}));
    EXPECT_EQ(action(Action::renameSession).keywords, (std::vector<std::string>{"name", "title"}));

    const Entry pane = place(Destination::pane(uuid(7)), "claude");
    EXPECT_EQ(pane.session, uuid(7));
    EXPECT_EQ(pane.action, std::nullopt);
    EXPECT_EQ(place(Destination::workspace(uuid(7)), "Main").session, std::nullopt);

    // These checks need the hash to take in the id inside a destination and the subtitle of an
    // entry, since nothing else differs between the compared values.
    EXPECT_NE(std::hash<Entry::ID>{}(Entry::ID::destination(Destination::pane(uuid(1)))),
              std::hash<Entry::ID>{}(Entry::ID::destination(Destination::pane(uuid(2)))));
    EXPECT_NE(std::hash<Entry>{}(plain), std::hash<Entry>{}(action(Action::newSession, "Session")));
}

TEST(CommandPaletteTests, DetailAndChipLabel) {
    struct Case {
        std::optional<std::string> reason, subtitle, detail;
    };
    // The reason stands before the subtitle. An empty reason adds nothing to the detail, yet the
    // entry is disabled, because being enabled depends on the reason being absent and not on its
    // text.
    const Case cases[] = {
        {"No session is selected.", "Session", "No session is selected. \u00B7 Session"},
        {std::nullopt, "Session", "Session"},
        {"No session is selected.", std::nullopt, "No session is selected."},
        {std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail.value_or("(none)"));
        const Entry entry = Entry::acting(Action::stopSession, std::nullopt, false, std::nullopt, c.subtitle, c.reason);
        EXPECT_EQ(entry.detail(), c.detail);
        EXPECT_EQ(entry.isEnabled(), !c.reason);
    }

    // Keys that select a workspace or row become a phrase with their number; with another key, or
    // none, the label is the title.
    const auto withKey = [](std::optional<Action> accelerator) {
        return Entry::reaching(Destination::workspace(uuid(1)), "Side work", std::nullopt, false, accelerator,
                               std::nullopt, {}, false);
    };
    EXPECT_EQ(withKey(Action::selectWorkspace2).chipLabel(), "Go to workspace 2 in main window");
    EXPECT_EQ(withKey(Action::selectSession3).chipLabel(), "Go to row 3 in main window");
    EXPECT_EQ(withKey(Action::newSession).chipLabel(), "Side work");
    EXPECT_EQ(withKey(std::nullopt).chipLabel(), "Side work");
}

TEST(CommandPaletteTests, MatchingRanksTitlesThenKeywordsThenLettersInOrder) {
    // The order given here matters, since entries of equal rank keep it. Rank goes before it: the
    // query delete puts the row delete-branch ahead of the workspace settings action, which comes
    // earlier in the palette but matches by keyword.
    const CommandPalette palette({
        action(Action::projectSettings),
        action(Action::settings),
        action(Action::workspaceSettings),
        action(Action::newWorkspace),
        row("delete-branch"),
        action(Action::renameSession),
        row("rename session\u2026 name", 2),
    });
    struct Case {
        const char* query;
        std::vector<std::string> titles;
    };
    // Spaces and tabs around the query are trimmed and case is ignored, and a blank query returns
    // the whole palette in its given order. For nwo, the n and w come from New and the o from
    // workspace, so letters need not be adjacent.
    const Case cases[] = {
        {"", {"Project settings\u2026", "Settings", "Workspace settings\u2026", "New workspace\u2026", "delete-branch",
              "Rename session\u2026", "rename session\u2026 name"}},
        {" \t ", {"Project settings\u2026", "Settings", "Workspace settings\u2026", "New workspace\u2026",
                  "delete-branch", "Rename session\u2026", "rename session\u2026 name"}},
        // The last only by letters in order, through its keyword "title".
        {" SET ", {"Project settings\u2026", "Settings", "Workspace settings\u2026", "Rename session\u2026"}},
        // The keyword comes after every title that holds the word.
        {"delete", {"delete-branch", "Workspace settings\u2026"}},
        {"nwo", {"New workspace\u2026"}},
        // One space where the full text has two: the action entry matches only by letters in order.
        {"rename session\u2026 name", {"rename session\u2026 name", "Rename session\u2026"}},
        // A line break is not trimmed, and nothing holds one.
        {"\nset", {}},
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(titles(palette.matching(c.query)), c.titles);
    }
}

TEST(CommandPaletteTests, MatchingComparesWholeCharactersWithoutFoldingAccents) {
    const CommandPalette palette({
        row("Caf\u00E9", 1),           // precomposed é
        row("cafe", 2),
        row("q\u0301 notes", 3),       // q with a combining acute: one character, no precomposed form
        row("STRASSE \u0394\u0399\u039F", 4),
        row("Stra\u00DFe", 5),
    });
    struct Case {
        const char* query;
        std::vector<std::string> titles;
    };
    // Ignoring case does not expand ß to ss, so strasse finds the row spelled with two letters S
    // and not the one with ß.
    const Case cases[] = {
        {"cafe\u0301", {"Caf\u00E9"}},      // canonically equivalent to the precomposed form
        {"CAF\u00C9", {"Caf\u00E9"}},
        {"cafe", {"cafe"}},                 // no diacritic folding
        {"q", {}},                          // not half of a character
        {"q\u0301", {"q\u0301 notes"}},
        {"\u03B4\u03B9\u03BF", {"STRASSE \u0394\u0399\u039F"}},
        {"stra\u1E9Ee", {"Stra\u00DFe"}},   // capital sharp s lower-cases to ß
        {"strasse", {"STRASSE \u0394\u0399\u039F"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(titles(palette.matching(c.query)), c.titles);
    }
}

TEST(CommandPaletteTests, GroupsOrderedByLiteralMatchThenLeadingEntryThenKind) {
    // The lone s that ends the subtitle lets sess match by letters in order: S and e from Side, s
    // from effects, then this s. New session holds sess unbroken, so its group goes first,
    // although projects otherwise come before commands.
    const Entry project = place(Destination::project(uuid(1), uuid(2)), "Side effects", "Project \u00B7 s");
    const Entry command = action(Action::newSession);
    const Entry leadingPage = place(Destination::settings(SettingsWalk::Section::appearance), "Appearance settings",
                                    "Settings", true);
    const Entry page = place(Destination::settings(SettingsWalk::Section::updates), "Update settings", "Settings");
    const Entry sessionRow = row("settings-sync");
    const Entry workspace = place(Destination::workspace(uuid(3)), "Main", "Current workspace");
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        const char* query;
        std::vector<std::string> groups;
    };
    // One leading entry is enough to bring its whole group forward, with a blank query as well as
    // among literal matches. Without one, sessions come before projects, then workspaces, then
    // commands. The action made for session 9 falls under sessions because its destination is a
    // pane.
    const Case cases[] = {
        {"a literal match goes before letters in order", {project, command}, "sess", {"Commands", "Projects"}},
        {"the kind order otherwise", {command, project}, "s", {"Projects", "Commands"}},
        {"a leading group first among literal matches", {sessionRow, leadingPage}, "settings",
         {"Settings", "Sessions and rows"}},
        {"the kind order without a leading entry", {page, sessionRow}, "settings", {"Sessions and rows", "Settings"}},
        {"no query: leading groups first, then the kind order", {command, workspace, page, project, sessionRow,
                                                                 leadingPage},
         "  ", {"Settings", "Sessions and rows", "Projects", "Workspaces", "Commands"}},
        {"groups without matches are dropped", {command, workspace, page}, "main", {"Workspaces"}},
        {"an action entry made for a session is a session's",
         {Entry::acting(Action::closeSession, std::nullopt, false, uuid(9), "Session", std::nullopt)}, "close",
         {"Sessions and rows"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(groupTitles(CommandPalette(c.entries).groups(c.query)), c.groups);
    }
    // The leading page moves its group to the front but not itself within the group: it stays
    // after the page that was given before it.
    const auto groups = CommandPalette({command, page, leadingPage}).groups("");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].entries, (std::vector{page, leadingPage}));
}

// The message quotes the query trimmed but in the case it was typed, although the search ignores
// case. A blank query matches everything and so gets no message, while an empty palette answers
// new with one.
TEST(CommandPaletteTests, SilenceWhenABlankFreeQueryMatchesNothing) {
    const CommandPalette palette({action(Action::newSession)});
    EXPECT_EQ(palette.silence("  zebra \t"), "Nothing matches \u201Czebra\u201D.");
    EXPECT_EQ(palette.silence("ZEBRA"), "Nothing matches \u201CZEBRA\u201D.");
    EXPECT_EQ(palette.silence("new"), std::nullopt);
    EXPECT_EQ(palette.silence("   "), std::nullopt);
    EXPECT_EQ(palette.silence(""), std::nullopt);
    EXPECT_EQ(CommandPalette().silence("new"), "Nothing matches \u201Cnew\u201D.");
}

// A: s1, s2; B: a joined row of s3, s4, s5, then s6 waiting. Lines stand at 1, 2, 3 and 4.
TEST(CommandPaletteTests, SessionsAtOneRowPositionAreItsPanes) {
    using lumvane::testing::down;
    using lumvane::testing::group;
    using lumvane::testing::id;
    using lumvane::testing::pane;
    using lumvane::testing::right;
    using lumvane::testing::tree;
    // The builders are brought in above by their full names because this test is at global scope,
    // where the using directive makes a plain testing ambiguous between GoogleTest's namespace and
    // lumvane's.
    std::vector<ProjectSessions> projects{group(1, {1, 2}), group(2, {3, 4, 5, 6})};
    ASSERT_TRUE(projects[1].sessions[3].waiting(true));
    const JoinedRows joined{{tree(1, right(0.5, pane(3), down(0.5, pane(4), pane(5))), 4)}};
    const SessionList list{projects, nullptr, nullptr, joined};

    // Whole entries are compared, so each pane is expected with no key and the plain subtitle
    // Session, even though its row was asked for by key.
    const auto paneOf = [](std::uint8_t number, bool waiting) {
        return Entry::reaching(Destination::pane(id(number)), "t" + std::to_string(number), "Session", waiting,
                               std::nullopt, std::nullopt, {}, false);
    };
    // The action has to be the one that selects the row at the given position. Position 3 with
    // selectSession3 gives three panes; position 2 with the same action gives nothing, and neither
    // does position 5, past the four rows, nor a workspace action.
    EXPECT_EQ(CommandPalette::sessions(3, list, Action::selectSession3),
              (std::vector{paneOf(3, false), paneOf(4, false), paneOf(5, false)}));
    EXPECT_EQ(CommandPalette::sessions(4, list, Action::selectSession4), (std::vector{paneOf(6, true)}));
    EXPECT_EQ(CommandPalette::sessions(2, list, Action::selectSession2), (std::vector{paneOf(2, false)}));
    EXPECT_TRUE(CommandPalette::sessions(2, list, Action::selectSession3).empty());
    EXPECT_TRUE(CommandPalette::sessions(5, list, Action::selectSession5).empty());
    EXPECT_TRUE(CommandPalette::sessions(1, list, Action::selectWorkspace1).empty());
}

// Texts taken from an earlier palette match only where the entry at that place is searched alike:
// a renamed, moved, added or re-subtitled entry is matched by its own texts.
TEST(CommandPaletteTests, ARebuildFromAnEarlierPaletteMatchesAsAFreshOne) {
    const CommandPalette earlier({row("alpha", 1), row("beta", 2), action(Action::newSession)});
    // No position matches the earlier palette: the first row keeps its id under a new title, alpha
    // now belongs to another row, beta and the action have moved down, and the action has a
    // subtitle. Texts reused by position without comparing entries would let alpha find the row
    // now titled gamma.
    const std::vector<Entry> rebuilt{row("gamma", 1), row("alpha", 3), row("beta", 2),
                                     action(Action::newSession, "in ~/src"), action(Action::quit)};
    const CommandPalette reused(rebuilt, earlier);
    const CommandPalette fresh(rebuilt);
    EXPECT_EQ(reused, fresh);
    for (const char* query : {"", "alpha", "beta", "gamma", "src", "quit", "new", "ab"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(reused.matching(query), fresh.matching(query));
        EXPECT_EQ(reused.groups(query), fresh.groups(query));
    }
}
