/*
 * Checks how an action, the facts about where it is invoked and the caller's verdict on
 * availability combine into one answer: titles, scope, refusal, target and keys. The helpers build
 * up in layers: pane trees become a TreeAct::Context, selections become a CommandContext, factsIn
 * joins the two into Facts, and resolve adds a fixed keymap and key labels. Tests start from these
 * ordinary facts and change only what a case is about. The context and the place are passed
 * separately, so a test has to keep them in agreement.
 */
#include "LumvaneCore/Commands/CommandAnswer.h"

#include <gtest/gtest.h>

#include "LumvaneCore/Commands/CommandCatalog.h"
#include "Support/PaneTreeBuilders.h"

namespace lumvane {
namespace {

using testing::id;
using testing::pane;
using testing::right;
using Facts = CommandAnswer::Facts;
using Target = ChordFront::Target;
using Item = SessionListFocus::Item;
using LineID = SessionList::Line::ID;

const Uuid work = id(51), tools = id(101);
// Passed as invalidReason, the last argument of resolve. The exact wording does not matter to the
// tests, only that it comes back unchanged.
const std::string stale = "The command's captured destination is no longer available.";
// Long enough that the menu form of a rename title has to cut it. It sits at namespace scope, so
// the captureless lambdas given to with can still use it.
const std::string sixtyCharacters(60, 'x');

// The frames are computed before the tree is moved into the context, because afterwards the local
// tree no longer holds its panes. Width is the one dimension callers vary: at 1000 a split to the
// right is allowed, at 200 it is refused as too narrow.
TreeAct::Context row(PaneTree tree, double width = 1000) {
    PaneFrames frames(tree, Rect{0, 0, width, 700}, Size{8, 16}, PaneFrames::Chrome::zero(), 1);
    return TreeAct::Context{.tree = std::move(tree), .frames = std::move(frames)};
}

// One pane under id(1), the same id that onSession and inSessionWindow select, so the layout and
// the selection describe the same session.
TreeAct::Context single(double width = 1000) { return row(PaneTree(id(40), pane(1), id(1)), width); }

// Adds a second tree as neighbour and marks it as belonging to the project, which lets joinRows
// through and turns its title from "Join rows" into "Join with row below".
TreeAct::Context joinable() {
    TreeAct::Context context = single();
    context.neighbour = PaneTree(id(41), pane(2), id(2));
    context.neighbourInProject = true;
    return context;
}

// Focus of the session list is passed both as a flag and as an item. Deriving the flag from the
// optional keeps the two from contradicting each other.
CommandContext onSession(std::optional<Item> listFocus = std::nullopt) {
    return CommandContext(WindowRound::Window::main(), work, tools, SidebarSelection::session(id(1)),
                          LineID::session(id(1)), std::nullopt, listFocus.has_value(), listFocus);
}

// The project itself is selected instead of a session, so closeSession and moveUp speak of the
// project: "Close project", "Move project up".
CommandContext onHeader() {
    return CommandContext(WindowRound::Window::main(), work, tools, SidebarSelection::project(tools), std::nullopt);
}

// The 7 has to match the number in TreeAct::Place::sessionWindow wherever this context is used,
// and it comes back in Target::inWindow(7). The Main part carries the main window's workspace,
// which is how a new row can still say that it opens in Work.
CommandContext inSessionWindow() {
    return CommandContext(WindowRound::Window::session(7), work, tools, SidebarSelection::session(id(1)),
                          LineID::session(id(1)), CommandContext::Main{work, std::nullopt});
}

// The main window with a workspace but no project and no selection. Titles lose their names here:
// "New session row" without "in Tools".
CommandContext onNothing() { return CommandContext(WindowRound::Window::main(), work, {}, {}, {}); }

CommandContext inSettings() { return CommandContext(WindowRound::Window::settings(), work, {}, {}, {}); }

// The names follow the context: "Tools" is supplied only when there is a project and "api" only
// when there is a pane, so facts never name something the context lacks. The place does not follow
// it. The default is a single pane in the main window, so callers using a session window, settings
// or an empty selection pass their own place.
Facts factsIn(const CommandContext& context, TreeAct::Place place = TreeAct::Place::main(single())) {
    const bool named = context.pane().has_value();
    return Facts(context, "Work", context.project ? std::optional<std::string>("Tools") : std::nullopt,
                 named ? std::optional<std::string>("api") : std::nullopt, false, false, false, std::move(place),
                 std::nullopt);
}

// available is the caller's own verdict and can still be overruled by the facts. invalidReason is
// the refusal for a command whose destination has gone, and it applies even when available is
// true.
CommandAnswer resolve(Action action, const Facts& facts, bool available = true,
                      const std::optional<std::string>& invalidReason = std::nullopt) {
    return CommandAnswer::resolve(action, facts, available, Keymap::standard(), KeyLabels::ansi(), invalidReason);
}

// An empty reason doubles as the expectation that the command is available, which is why there is
// no separate flag for it.
struct Expected {
    std::string title;
    std::string menuItemTitle;
    std::optional<std::string> scope;
    std::optional<std::string> reason;
};

void expectAnswer(const CommandAnswer& answer, const Expected& expected) {
    EXPECT_EQ(answer.title(), expected.title);
    EXPECT_EQ(answer.menuItemTitle(), expected.menuItemTitle);
    EXPECT_EQ(answer.scope(), expected.scope);
    EXPECT_EQ(answer.reason(), expected.reason);
    // Availability and reason must be exact opposites: no refusal without a text, and no text on a
    // command that can run.
    EXPECT_EQ(answer.isAvailable(), !expected.reason.has_value());
}

struct Case {
    const char* name;
    Facts facts;
    Action action;
    // The caller's verdict passed to resolve, not the expected outcome. Many cases pass true and
    // still expect a refusal drawn from the facts.
    bool available;
    Expected expected;
};

// Takes the facts by value, so a change stays within one case. The parameter is a plain function
// pointer, which accepts only lambdas without captures.
Facts with(Facts facts, void (*change)(Facts&)) {
    change(facts);
    return facts;
}

TEST(CommandAnswerTests, EachActionsRulesTitleScopeAndRefuseItInItsContext) {
    // Title casing touches the command's words but not names: "Choose session kind in the tools…"
    // becomes "Choose Session Kind in the tools…". Cutting also affects the menu form alone: a
    // pane name of two spaces and sixty x's stays whole in the title, while the menu item drops
    // the spaces and keeps 38 x's before the ellipsis. toggleProjectCollapse shows how a refusal
    // depends on context: no project, a project without sessions and list focus on a row each give
    // a different text.
    const Case cases[] = {
        {"a new row in the project", factsIn(onSession()), Action::newSession, true,
         {"New session row in Tools", "New Session Row in Tools", std::nullopt, std::nullopt}},
        {"a new row outside the main window names where it opens", factsIn(inSessionWindow(), TreeAct::Place::sessionWindow(7, single())),
         Action::newSession, true,
         {"New session row in Tools", "New Session Row in Tools \u2014 Opens in Work in Main Window",
          "Opens in Work in main window", std::nullopt}},
        {"no project", factsIn(onNothing(), TreeAct::Place::nothing()), Action::newSession, true,
         {"New session row", "New Session Row", std::nullopt, std::nullopt}},
        {"names keep their letters", with(factsIn(onSession()), [](Facts& f) { f.project = "the tools"; }),
         Action::chooseSessionKind, true,
         {"Choose session kind in the tools\u2026", "Choose Session Kind in the tools\u2026", std::nullopt, std::nullopt}},
        {"a fixed refusal", factsIn(onSession()), Action::selectSession3, false,
         {"Go to row 3 in main window", "Go to Row 3 in Main Window", std::nullopt, "Row 3 in the main window is absent or already selected."}},
        {"the layout refuses what the caller allowed", factsIn(onSession(), TreeAct::Place::main(single(200))),
         Action::newSessionRight, true,
         {"New session right", "New Session Right", std::nullopt, "There is not enough width for another pane."}},
        {"a joined row's neighbour names the join", factsIn(onSession(), TreeAct::Place::main(joinable())),
         Action::joinRows, true,
         {"Join with row below", "Join With Row Below", "Whole current row and its neighbouring row", std::nullopt}},
        {"joining from a session window", factsIn(inSessionWindow(), TreeAct::Place::sessionWindow(7, single())),
         Action::joinRows, true,
         {"Join rows", "Join Rows", "Whole current row and its neighbouring row", "Join rows in the main window."}},
        {"a pane action over settings", factsIn(inSettings(), TreeAct::Place::nothing()), Action::newSessionRight, true,
         {"New session right", "New Session Right", std::nullopt, "This command is unavailable here."}},
        {"closing settings", factsIn(inSettings(), TreeAct::Place::nothing()), Action::closeSession, true,
         {"Close settings", "Close Settings", std::nullopt, std::nullopt}},
        {"the row window is in front", factsIn(inSessionWindow(), TreeAct::Place::sessionWindow(7, single())),
         Action::detachSession, true,
         {"Show row window", "Show Row Window", "Whole row, including every pane", "This row window is already in front."}},
        {"a detached row from the main window", with(factsIn(onSession()), [](Facts& f) { f.detached = true; }),
         Action::detachSession, true, {"Show row window", "Show Row Window", "Whole row, including every pane", std::nullopt}},
        {"closing a project with its note", with(factsIn(onHeader()), [](Facts& f) { f.projectCloseNote = "Stop its sessions first."; }),
         Action::closeSession, false, {"Close project", "Close Project", "Tools in Work", "Stop its sessions first."}},
        {"moving a project", factsIn(onHeader()), Action::moveUp, true,
         {"Move project up", "Move Project Up", "Main window", std::nullopt}},
        {"folding a project without rows", factsIn(onHeader()), Action::toggleProjectCollapse, true,
         {"Collapse project", "Collapse Project", "Main window", "This project has no sessions."}},
        {"a folded group", with(factsIn(onHeader()), [](Facts& f) { f.projectCollapsed = f.projectHasSessions = true; }),
         Action::toggleProjectCollapse, true, {"Expand project", "Expand Project", "Main window", std::nullopt}},
        {"folding with no project", factsIn(onNothing(), TreeAct::Place::nothing()), Action::toggleProjectCollapse, true,
         {"Collapse project", "Collapse Project", "Main window", "No project is selected."}},
        {"the list focused on a row", factsIn(onSession(Item::row(LineID::session(id(1))))),
         Action::toggleProjectCollapse, true,
         {"Collapse project", "Collapse Project", "Main window", "Move to the project header to fold it."}},
        {"the list focused on a header", factsIn(onSession(Item::project(tools))), Action::closeSession, true,
         {"Close session", "Close Session", "Selected session only", "Press Return to choose a session first."}},
        {"renaming cuts only the menu form",
         with(factsIn(onSession()), [](Facts& f) { f.pane = "  " + sixtyCharacters; }), Action::renameSession, true,
         {"Rename session \u2014   " + sixtyCharacters + "\u2026",
          "Rename Session \u2014 " + std::string(38, 'x') + "\u2026", std::nullopt, std::nullopt}},
        {"the palette is open already", with(factsIn(onSession()), [](Facts& f) { f.paletteOpen = true; }),
         Action::commandPalette, true, {"Command palette", "Command Palette", std::nullopt, "Command palette is already open."}},
        {"find refused by its layer", with(factsIn(onSession()), [](Facts& f) { f.findRefusal = "This terminal is busy."; }),
         Action::findInTerminal, true,
         {"Find in terminal", "Find in Terminal", "Focused terminal in this window", "This terminal is busy."}},
        {"find next without a query", factsIn(onSession()), Action::findNextInTerminal, true,
         {"Find next in terminal", "Find Next in Terminal", "Open Find in this window", "Open Find and enter text first."}},
        {"the find bar holds the keyboard", with(factsIn(onSession()), [](Facts& f) { f.findOwnsInput = true; }),
         Action::closeSession, true,
         {"Close session", "Close Session", "Selected session only", "Close Find with Escape first."}},
        {"settings keeps its menu title", factsIn(onSession()), Action::settings, true,
         {"Settings", "Settings\u2026", std::nullopt, std::nullopt}},
        {"text size everywhere", factsIn(onSession()), Action::biggerText, true,
         {"Bigger terminal text in all panes", "Bigger Terminal Text in All Panes",
          "All panes in every workspace and window", std::nullopt}},
        {"full screen", with(factsIn(onSession()), [](Facts& f) { f.fullScreen = true; }), Action::toggleFullScreen, true,
         {"Exit Full Screen", "Exit Full Screen", "This window", std::nullopt}},
        {"a stopped session", with(factsIn(onSession()), [](Facts& f) { f.stopped = true; }), Action::stopSession, true,
         {"Start session", "Start Session", "Focused session only", std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectAnswer(resolve(c.action, c.facts, c.available), c.expected);
    }
}

TEST(CommandAnswerTests, RefusalsLayerTheSettledOneThenTheListsThenTheFindBars) {
    // Every call on these facts passes available as false together with the stale reason, so the
    // settled refusal is there each time and the result shows which later layer, if any, replaces
    // it.
    Facts facts = factsIn(onSession(Item::project(tools)));
    facts.findOwnsInput = true;
    // renameSession passes the find bar, newSession passes the list, quit passes both.
    EXPECT_EQ(resolve(Action::closeSession, facts, false, stale).reason(), "Close Find with Escape first.");
    EXPECT_EQ(resolve(Action::renameSession, facts, false, stale).reason(), CommandContext::listFocusReason);
    EXPECT_EQ(resolve(Action::quit, facts, false, stale).reason(), stale);
    // Neither the list nor the find bar holds the keyboard here, so nothing may cover the stale
    // reason, whichever action is asked for.
    const Facts stalled = factsIn(onSession());
    for (const Action action : allActions) {
        SCOPED_TRACE(title(action));
        const CommandAnswer answer = resolve(action, stalled, true, stale);
        EXPECT_EQ(answer.reason(), stale);
        // A refused answer still carries its target and context. Both are compared with a freshly
        // built context, so equality is by value.
        EXPECT_EQ(answer.target(), onSession().front().target(action));
        EXPECT_EQ(answer.context(), onSession());
    }
}

TEST(CommandAnswerTests, TargetsKeysAndSpokenLabelsFollowTheContext) {
    const Facts main = factsIn(onSession());
    // The context and the place both say window 7. With one wide pane the split is allowed, which
    // the empty reason below confirms.
    const Facts window = factsIn(inSessionWindow(), TreeAct::Place::sessionWindow(7, single()));
    EXPECT_EQ(resolve(Action::newSession, main).target(), Target::mainWindow());
    EXPECT_EQ(resolve(Action::quit, main).target(), Target::app());
    EXPECT_EQ(resolve(Action::newSessionRight, window).target(), Target::inWindow(7));
    // In settings closeSession keeps its action but gets a target of its own, so closing there
    // does not reach for a session.
    EXPECT_EQ(resolve(Action::closeSession, factsIn(inSettings(), TreeAct::Place::nothing())).target(),
              Target::closeSettings());
    EXPECT_EQ(resolve(Action::newSessionRight, window).reason(), std::nullopt);

    const CommandAnswer bigger = resolve(Action::biggerText, main);
    const Key commandEqual{PhysicalKey::equal, Modifiers::command};
    EXPECT_EQ(bigger.binding(), commandEqual);
    // The alias is the same physical key with Shift added, so both ways of pressing it reach
    // biggerText.
    EXPECT_EQ(bigger.aliases(), (std::vector{Key{PhysicalKey::equal, Modifiers::of({Modifiers::shift, Modifiers::command})}}));
    EXPECT_TRUE(bigger.allowsKeyRepeat());
    // The spoken label joins title, scope and key, in that order, with a full stop and a space
    // between them.
    EXPECT_EQ(bigger.accessibilityLabel(), "Bigger terminal text in all panes. All panes in every workspace and window. " +
                                               KeyLabels::ansi().accessibility(commandEqual));
    for (const Action action : allActions) {
        const CommandAnswer answer = resolve(action, main);
        EXPECT_EQ(answer.binding(), Keymap::standard()[action]);
        // biggerText is the single action with an alias in the standard keymap; an alias given to
        // another action has to be reflected here.
        EXPECT_EQ(answer.aliases().empty(), action != Action::biggerText);
    }
    // With no session the title has no name after it, and with no binding the spoken label ends at
    // the title instead of leaving an empty part.
    const CommandAnswer unbound = resolve(Action::renameSession, factsIn(onNothing(), TreeAct::Place::nothing()));
    EXPECT_EQ(unbound.binding(), std::nullopt);
    EXPECT_EQ(unbound.accessibilityLabel(), "Rename session\u2026");
    // The refusal comes last in the spoken label, after the key. selectAll contributes no scope
    // here, so title and key follow each other directly.
    const CommandAnswer refused = resolve(Action::selectAll, main, false);
    EXPECT_EQ(refused.accessibilityLabel(), "Select all. " +
                                                KeyLabels::ansi().accessibility(*Keymap::standard()[Action::selectAll]) +
                                                ". No text can be selected here.");
}

TEST(CommandAnswerTests, OnlyThePlacesOfTheMainWindowNameItInTheirMenuTitle) {
    const Facts window = factsIn(inSessionWindow(), TreeAct::Place::sessionWindow(7, single()));
    // menuTitle adds the place but keeps sentence casing, unlike menuItemTitle, which gives "New
    // Session Row in Tools — Opens in Work in Main Window" for the same facts.
    EXPECT_EQ(resolve(Action::newSession, window).menuTitle(), "New session row in Tools \u2014 Opens in Work in main window");
    EXPECT_EQ(resolve(Action::focusSessionList, window).menuTitle(), "Focus session list \u2014 Main window");
    // Invoked from the main window itself, the same action drops the suffix, since the place is
    // already in front.
    EXPECT_EQ(resolve(Action::focusSessionList, factsIn(onSession())).menuTitle(), "Focus session list");
    // Scopes that do not point to the main window stay out of the menu title even when the command
    // is used in a session window.
    EXPECT_EQ(resolve(Action::stopSession, window).menuTitle(), "Stop session");
    EXPECT_EQ(resolve(Action::stopSession, window).menuItemTitle(), "Stop Session");
    const Facts facts = factsIn(onSession());
    EXPECT_FALSE(facts.paletteOpen);
    EXPECT_EQ(facts.findRefusal, std::nullopt);
    // Two answers resolved separately from the same facts must be equal and hash alike, so they
    // can be compared or used as keys by value. The same action in another context must compare
    // unequal.
    EXPECT_EQ(resolve(Action::newSession, facts), resolve(Action::newSession, facts));
    EXPECT_EQ(std::hash<CommandAnswer>{}(resolve(Action::newSession, facts)),
              std::hash<CommandAnswer>{}(resolve(Action::newSession, facts)));
    EXPECT_NE(resolve(Action::newSession, facts), resolve(Action::newSession, window));
}

} // namespace
} // namespace lumvane
