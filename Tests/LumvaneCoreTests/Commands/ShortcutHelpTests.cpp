/*
 * Checks how a key map, the current situation and the answers of the commands become the shortcut
 * help: a row of prominent tiles, quiet sections of lines and notes, and one leading note. Most
 * tests build the help through a shared helper that starts from the standard key map and changes
 * one input at a time. Answers are resolved for a command context first and then handed to the
 * help, which takes its titles, scopes and refusals from them. Lines are compared as plain text,
 * chord first, so one string shows both how keys were grouped and how titles were merged.
 */
#include "LumvaneCore/Commands/ShortcutHelp.h"

#include <gtest/gtest.h>

#include "Support/PaneTreeBuilders.h"

namespace lumvane {
namespace {

using testing::id;
using Object = ShortcutHelp::Object;
using Answers = ShortcutHelp::Answers;

// A line whose chord has no text comes out with a leading space, which the test of missing caps
// relies on.
std::vector<std::string> shown(const std::vector<ShortcutHelp::Line>& lines) {
    std::vector<std::string> texts;
    for (const auto& line : lines) texts.push_back(line.chord.text() + " " + line.title);
    return texts;
}

// Finds the section of an object; nullopt finds the closing section that has no object. The
// pointer leads into the given help, so with a temporary help it may be used just within the same
// full expression. A missing section gives null.
const ShortcutHelp::Section* section(const ShortcutHelp& help, std::optional<Object> object) {
    for (const auto& each : help.quiet)
        if (each.object == object) return &each;
    return nullptr;
}

// With the defaults there are no answers, so the titles come from the key map and the three
// situation arguments alone.
ShortcutHelp standard(const std::optional<ProjectClosing::OnHeader>& header = std::nullopt, bool fullScreen = false,
                      bool stopped = false, const Answers& answers = {}, const KeyLabels& labels = KeyLabels::ansi()) {
    return ShortcutHelp(Keymap::standard(), header, fullScreen, stopped, answers, labels);
}

// The answers of every action for a context, as the application asks them.
Answers answersIn(const CommandContext& context, void (*change)(CommandAnswer::Facts&) = nullptr) {
    // "Work" and "Tools" come back in the expected texts, as in "New session row in Tools" and
    // "Opens in Work in main window".
    CommandAnswer::Facts facts(context, "Work", "Tools", "api", false, false, false, TreeAct::Place::nothing(),
                               std::nullopt);
    // The change has to come before the loop, because each answer is resolved from these facts.
    if (change) change(facts);
    Answers answers;
    for (const Action action : allActions)
        answers.emplace(action, CommandAnswer::resolve(action, facts, true, Keymap::standard(), KeyLabels::ansi(),
                                                       std::nullopt));
    return answers;
}

// The selection stays on session 1 in both forms. With listFocused the context also carries a
// focused list item, here a project, and without it that item is empty.
CommandContext onSession(WindowRound::Window window = WindowRound::Window::main(), bool listFocused = false) {
    return CommandContext(window, id(51), id(101), SidebarSelection::session(id(1)),
                          SessionList::Line::ID::session(id(1)), std::nullopt, listFocused,
                          listFocused ? std::optional(SessionListFocus::Item::project(id(101))) : std::nullopt);
}

TEST(ShortcutHelpTests, TheStandardKeyMapGivesTheEightTilesAndEverySectionWithItsNotes) {
    const ShortcutHelp help = standard();
    EXPECT_EQ(help.note, std::nullopt);
    EXPECT_EQ(shown(help.tiles),
              (std::vector<std::string>{"⌘T New session", "⌘1–9 Go to row 1–9 in main window",
                                        "⌥⌘↑/↓ Previous / next row in main window",
                                        "⌘R Go to next waiting session across app", "⌘. Stop session",
                                        "⌘W Close session", "⌘P Command palette", "⌘B Toggle sidebar"}));
    const std::vector<std::pair<std::optional<Object>, std::vector<std::string>>> lines{
        {Object::session,
         {"⌘' New session right", "⇧⌘' New session down", "⌥⌘' New session right…", "⌥⇧⌘' New session down…",
          "⌥⌘T Choose a session kind…", "⌘D Detach row into window", "⌘J Join rows", "⇧⌘J Separate pane into row",
          "⌥⇧⌘↑/↓ Move row up / down"}},
        {Object::go, {"⌃⌘←/→ Focus pane left / right", "⌃⌘↑/↓ Focus pane up / down"}},
        {Object::project, {"⌘N New project…"}},
        {Object::workspace,
         {"⌥⌘1–9 Go to workspace 1–9 in main window", "⌥⌘←/→ Previous / next workspace in main window"}},
        {Object::text,
         {"⌘C Copy", "⌘V Paste", "⌘A Select all", "⌘=/- Bigger / smaller text", "⌘0 Actual size",
          "⌘F Find in terminal", "⌘G Find next in terminal", "⇧⌘G Find previous in terminal"}},
        {Object::window,
         {"⌃⌘F Enter Full Screen", "⌘` Next window", "⌘, Settings", "⌘/ Keyboard shortcuts", "⌘Q Quit Lumvane"}},
        {std::nullopt, {}},
    };
    // The sizes must agree before the loops index both lists by position; the notes below rely on
    // the same check.
    ASSERT_EQ(help.quiet.size(), lines.size());
    for (std::size_t index = 0; index < lines.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(help.quiet[index].object, lines[index].first);
        EXPECT_EQ(shown(help.quiet[index].lines), lines[index].second);
    }
    const std::vector<std::vector<std::string>> notes{
        {"Adjust pane dividers — in ⌘P", "At a divider: arrows Adjust · Shift 5% · Tab Next · Return Done · Esc Cancel"},
        {},
        {"Project settings — in ⌘P", "In the session list: ← Collapse · → Expand · Space Toggle",
         "Focus session list — in ⌘P"},
        {"New workspace · Workspace settings — in ⌘P"},
        {"In Find: Return Next · Shift-Return Previous · Esc Close"},
        {"Adjust sidebar width — in ⌘P", "In Settings: Tab moves, arrows change, Space or Return acts."},
        {"More commands and places in ⌘P."},
    };
    // The notes stand in the order of the sections above, so the empty second entry belongs to the
    // go section.
    for (std::size_t index = 0; index < notes.size(); ++index) EXPECT_EQ(help.quiet[index].notes, notes[index]);

    // This counts the entries of the order table, not the lines shown: the sections above show 27
    // lines while the table holds 40 entries.
    std::size_t lists = 0;
    for (const auto& [object, specs] : ShortcutHelp::order()) lists += specs.size();
    EXPECT_EQ(lists, 40u);
    EXPECT_EQ(ShortcutHelp::daily().size(), 8u);
    // Nine actions with keys 1 to 9 and the same modifiers are folded into this one tile.
    const auto& rows = help.tiles[1];
    EXPECT_EQ(rows.actions.size(), 9u);
    // The spoken help of a run begins with its first key and ends that part at a semicolon. If
    // there were none, find would return npos and substr would give the whole text.
    EXPECT_EQ(rows.bindingHelp.substr(0, rows.bindingHelp.find(';')),
              KeyLabels::ansi().accessibility(*Keymap::standard()[Action::selectSession1]));
    // The label is the title, a full stop and the spoken form of the key, so the key symbols are
    // not what is read out.
    EXPECT_EQ(help.tiles[0].accessibilityLabel(),
              "New session. " + KeyLabels::ansi().accessibility(*Keymap::standard()[Action::newSession]));
}

TEST(ShortcutHelpTests, TheSituationTurnsTitlesAndAProjectHeadersNoteLeads) {
    const ProjectClosing::OnHeader refused{"Tools", 2, false};
    const ShortcutHelp header = standard(refused);
    // Tiles keep their places when the situation changes: index 5 is "Close session" in the
    // standard help and index 4 is "Stop session".
    EXPECT_EQ(header.tiles[5].title, "Close project");
    EXPECT_EQ(shown(section(header, Object::session)->lines).back(), "⌥⇧⌘↑/↓ Move project up / down");
    EXPECT_EQ(header.note, refused.note(Keymap::standard(), KeyLabels::ansi()));
    // The comparison above would also hold if both notes were empty, so the presence of one is
    // required separately.
    ASSERT_TRUE(header.note.has_value());
    // With a count of 0 instead of 2 the header brings no note.
    EXPECT_EQ(standard(ProjectClosing::OnHeader{"Tools", 0, false}).note, std::nullopt);
    // The temporary help lives until the end of this statement, so the pointer from section is
    // still valid here.
    EXPECT_EQ(section(standard(std::nullopt, true), Object::window)->lines.front().title, "Exit Full Screen");
    EXPECT_EQ(standard(std::nullopt, false, true).tiles[4].title, "Start session");
}

TEST(ShortcutHelpTests, AnswersRetitleEveryLineButTheNumberedRunsAndBringTheirNotes) {
    const ShortcutHelp help = standard(std::nullopt, false, false, answersIn(onSession()));
    EXPECT_EQ(help.tiles[0].title, "New session row in Tools");
    EXPECT_EQ(help.tiles[0].scope, std::nullopt);
    // The run of nine keeps its general title, because its actions have nine separate answers and
    // none of them could speak for the whole tile.
    EXPECT_EQ(help.tiles[1].title, "Go to row 1–9 in main window");
    EXPECT_EQ(shown(section(help, Object::text)->lines)[3], "⌘=/- Bigger / smaller terminal text in all panes");
    EXPECT_EQ(section(help, Object::text)->lines[3].scope, "All panes in every workspace and window");
    // No find query: the find-step refusal follows the fixed note.
    EXPECT_EQ(section(help, Object::text)->notes.back(), "Open Find and enter text first.");
    EXPECT_EQ(help.note, "No session is selected."); // the join's refusal: the place holds no row

    const ShortcutHelp listFocused = standard(std::nullopt, false, false, answersIn(onSession(WindowRound::Window::main(), true)));
    // Find is refused by the list too: the sentence is said once.
    EXPECT_EQ(listFocused.note, "Press Return to choose a session first.");
    const ShortcutHelp window = standard(std::nullopt, false, false,
                                         answersIn(onSession(WindowRound::Window::session(7)), [](CommandAnswer::Facts& f) {
                                             f.findRefusal = "This terminal is busy.";
                                         }));
    // Where new sessions open, then the refusal (the place lands nowhere), then find's own refusal.
    EXPECT_EQ(window.note, "Opens in Work in main window. Join rows in the main window. This terminal is busy.");
    // Find's refusal went into the leading note this time, so the section keeps its one fixed
    // note.
    EXPECT_EQ(section(window, Object::text)->notes.size(), 1u);

    // In the settings window neither a leading note nor a find refusal is added, although answers
    // for all actions were passed in.
    const ShortcutHelp settings = standard(
        std::nullopt, false, false,
        answersIn(CommandContext(WindowRound::Window::settings(), id(51), std::nullopt, std::nullopt, std::nullopt)));
    EXPECT_EQ(settings.note, std::nullopt);
    EXPECT_EQ(section(settings, Object::text)->notes,
              std::vector<std::string>{"In Find: Return Next · Shift-Return Previous · Esc Close"});
}

TEST(ShortcutHelpTests, KeysWithoutCapsAndMapsWithoutKeysOrPalette) {
    KeyLabels::Caps caps = KeyLabels::ansi().caps();
    // A missing cap in the middle breaks the run of nine into 1–3, the 4 by itself and 5–9. The
    // tiles after it move along by two, which is why indexes 1 to 3 are compared.
    caps.erase(PhysicalKey::four);
    const ShortcutHelp noFour = standard(std::nullopt, false, false, {}, KeyLabels(caps, {}));
    EXPECT_EQ(shown({noFour.tiles[1], noFour.tiles[2], noFour.tiles[3]}),
              (std::vector<std::string>{"⌘1–3 Go to row 1–9 in main window", " Go to row 4 in main window",
                                        "⌘5–9 Go to row 1–9 in main window"}));
    // Without a cap for the key its modifiers are not drawn either, since ⌘ alone would name no
    // shortcut. The spoken help still describes the binding.
    EXPECT_TRUE(noFour.tiles[2].chord.modifiers.empty());
    EXPECT_FALSE(noFour.tiles[2].bindingHelp.empty());

    // Without any keys even the closing section, which holds nothing but a note, is left out.
    const ShortcutHelp empty(Keymap({}, {}), std::nullopt, false, false, {}, KeyLabels::ansi());
    EXPECT_EQ(empty.note, std::nullopt);
    EXPECT_TRUE(empty.tiles.empty());
    EXPECT_TRUE(empty.quiet.empty());

    // A copy of the standard keys, changed step by step: the palette stays removed when the key
    // for smaller text is changed further down.
    std::unordered_map<Action, Key> keys = Keymap::standard().keys();
    keys.erase(Action::commandPalette);
    const ShortcutHelp noPalette(Keymap(keys, {}), std::nullopt, false, false, {}, KeyLabels::ansi());
    // The notes name the palette by its title once it has no chord to show as ⌘P.
    EXPECT_EQ(noPalette.quiet.front().notes.front(), "Adjust pane dividers — in Command palette");
    EXPECT_EQ(noPalette.quiet.back().notes, std::vector<std::string>{"More commands and places in Command palette."});
    // The palette was one of the eight tiles, and a tile without a key is dropped.
    EXPECT_EQ(noPalette.tiles.size(), 7u);

    // Differently modified keys of one list give a line each.
    keys[Action::smallerText] = Key{PhysicalKey::minus, Modifiers::of({Modifiers::shift, Modifiers::command})};
    const ShortcutHelp split(Keymap(keys, {}), std::nullopt, false, false, {}, KeyLabels::ansi());
    EXPECT_EQ(shown(section(split, Object::text)->lines)[3], "⌘= Bigger text");
    EXPECT_EQ(shown(section(split, Object::text)->lines)[4], "⇧⌘- Smaller text");
    // Both maps lack the palette and differ in the key for smaller text alone, so the hash has to
    // reflect the changed lines.
    EXPECT_NE(std::hash<ShortcutHelp>{}(split), std::hash<ShortcutHelp>{}(noPalette));
    EXPECT_EQ(standard(), standard());
}

TEST(ShortcutHelpTests, JoinedSaysSharedWordsOnce) {
    // Titles are compared word by word. Shared words at the start or end are written once and the
    // differing words are joined by a slash, with a later title's first word lowered: "Next"
    // becomes "next". Splitting into words also removes doubled and trailing spaces, as in the
    // fourth case. No titles give an empty text.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"Previous row in main window", "Next row in main window"}, "Previous / next row in main window"},
        {{"Focus pane left", "Focus pane right"}, "Focus pane left / right"},
        {{"Bigger text", "Smaller text"}, "Bigger / smaller text"},
        {{"Move  row up", "Move row down "}, "Move row up / down"},
        {{"Copy"}, "Copy"},
        {{}, ""},
    };
    for (const auto& [titles, expected] : cases) EXPECT_EQ(ShortcutHelp::joined(titles), expected);
}

TEST(ShortcutHelpTests, TilesStandFourTwoOrOneAcrossNeverThree) {
    // Four tiles stay in one row even when nothing about the room would allow it.
    EXPECT_EQ(ShortcutHelp::tilesAcross(4, 10, 8, 500, 500, 500), 4);
    EXPECT_EQ(ShortcutHelp::tilesAcross(8, 824, 8, 200, 100, 100), 4); // a quarter is exactly 200
    // One point less leaves a quarter of (823 - 3 * 8) / 4 = 199.75, just under the 200 asked for.
    EXPECT_EQ(ShortcutHelp::tilesAcross(8, 823, 8, 200, 100, 100), 2);
    // At 600 a quarter is 144 and a half is (600 - 8) / 2 = 296. The needs given here are too much
    // for a quarter but not for a half; those of the next case are too much for both.
    EXPECT_EQ(ShortcutHelp::tilesAcross(8, 600, 8, 100, 140, 140), 2);
    EXPECT_EQ(ShortcutHelp::tilesAcross(8, 600, 8, 100, 200, 200), 1);
    for (double width = 100; width < 2000; width += 37) EXPECT_NE(ShortcutHelp::tilesAcross(8, width, 8, 120, 80, 60), 3);
}

} // namespace
} // namespace lumvane
