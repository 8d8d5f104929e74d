/*
 * Works out what the application says about an action in a given situation: its title, its scope,
 * the reason it is refused, and the menu forms of these texts. `resolve` fills a `Draft` in fixed
 * steps, and a later step overwrites an earlier one: general title and reason, tree refusal, the
 * action's own rule, the main window scope, then the refusals of place. The finished draft is
 * cased for the menu and moved into the answer, whose accessors only join the stored texts. The
 * caches of cased titles are shared by all calls.
 */
#include "LumvaneCore/Commands/CommandAnswer.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "LumvaneCore/Commands/CommandCatalog.h"
#include "LumvaneCore/Commands/MenuTitle.h"
#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

namespace {

using Target = ChordFront::Target;

constexpr std::string_view allPanesScope = "All panes in every workspace and window";

// A text with one slot and the names that fill it; the menu form may show the names shortened.
struct Template {
    // U+FFFC marks a slot; the scope for closing a project has two, with a value for each. This is
    // a view, so the text must outlive the draft, as the literals passed here do.
    std::string_view text;
    std::vector<std::string> values;
    // Set only where the menu shortens a name, as in the rename rule; otherwise the menu uses
    // `values`.
    std::optional<std::vector<std::string>> menuValues = std::nullopt;
};

// The answer as the steps build it: a later step's text replaces an earlier one's.
struct Draft {
    std::string title;
    std::optional<Template> titleTemplate;
    std::optional<std::string> scope;
    std::optional<Template> scopeTemplate;
    std::optional<std::string> reason;

    // Keeps the template beside the filled text, because the menu form has to case the fixed words
    // without touching the names, and the two can no longer be told apart once filled.
    void setTitle(Template made) {
        title = MenuTitle::fill(made.text, made.values);
        titleTemplate = std::move(made);
    }
    void setTitle(std::string_view plain) {
        title = std::string(plain);
        // `menuCasedTitle` prefers a template to the plain title, so one left here would keep an
        // earlier step's title in the menu.
        titleTemplate.reset();
    }
    void setScope(Template made) {
        scope = MenuTitle::fill(made.text, made.values);
        scopeTemplate = std::move(made);
    }
    void setScope(std::string_view plain) {
        scope = std::string(plain);
        scopeTemplate.reset();
    }
};

// Refers to the facts given to `resolve` and their context, so it must not outlive that call.
struct Situation {
    const CommandAnswer::Facts& facts;
    bool available;
    bool onProjectHeader;
    const WindowRound::Window& window;
};

// In the settings window the command closes that window, so it returns without a scope. On a
// project header in the main window, project "Atlas" in workspace "Home" gives the scope "Atlas in
// Home"; a header without a project name gets no scope.
void applyCloseRule(Draft& draft, const Situation& at) {
    const CommandAnswer::Facts& facts = at.facts;
    if (at.window.isSettings()) {
        draft.setTitle("Close settings");
        return;
    }
    draft.setTitle(at.onProjectHeader ? "Close project" : "Close session");
    if (at.window.asSession())
        draft.setScope("Focused session only");
    else if (!at.onProjectHeader)
        draft.setScope("Selected session only");
    else if (facts.project)
        draft.setScope(Template{"\uFFFC in \uFFFC", {*facts.project, facts.workspace}});
    // The note is more exact than the general reason already in the draft, so it replaces it, but
    // only when the action is refused.
    if (!at.available && at.onProjectHeader && facts.projectCloseNote) draft.reason = facts.projectCloseNote;
}

void applyCollapseRule(Draft& draft, const Situation& at) {
    const CommandAnswer::Facts& facts = at.facts;
    draft.setTitle(facts.projectCollapsed ? "Expand project" : "Collapse project");
    draft.setScope("Main window");
    // The missing project is tested first, since the second reason speaks of a project that is
    // there. Both are set whatever `available` says.
    if (!facts.context.foldingProject())
        draft.reason = "No project is selected.";
    else if (!facts.projectHasSessions)
        draft.reason = "This project has no sessions.";
}

// A row that already has its own window is shown rather than detached again. Asked from that very
// window there is nothing to bring forward, hence the reason; `applyPlaceRefusals` spares this
// action so that the reason survives in a session window.
void applyDetachRule(Draft& draft, const Situation& at) {
    const bool own = at.window.asSession() != nullptr;
    draft.setTitle(own || at.facts.detached ? "Show row window" : "Detach row into window");
    draft.setScope("Whole row, including every pane");
    if (own) draft.reason = "This row window is already in front.";
}

void applyRenameRule(Draft& draft, const Situation& at) {
    // The title carries the whole name and the menu one cut with a limit of 40. Without a pane the
    // general title stays.
    if (const auto& pane = at.facts.pane)
        draft.setTitle(Template{"Rename session \u2014 \uFFFC\u2026", {*pane}, std::vector{MenuTitle::cut(*pane, 40)}});
}

// Each action's own title, scope and refusal; what a rule leaves alone stays as the earlier steps left it.
void applyActionRule(Action action, Draft& draft, const Situation& at) {
    const CommandAnswer::Facts& facts = at.facts;
    switch (action) {
    case Action::newSession:
        if (facts.project)
            draft.setTitle(Template{"New session row in \uFFFC", {*facts.project}});
        else
            draft.setTitle("New session row");
        return;
    case Action::chooseSessionKind:
        if (facts.project) draft.setTitle(Template{"Choose session kind in \uFFFC\u2026", {*facts.project}});
        return;
    case Action::newProject: draft.setTitle(Template{"New project in \uFFFC\u2026", {facts.workspace}}); return;
    case Action::projectSettings:
        if (facts.project) draft.setTitle(Template{"Project settings \u2014 \uFFFC\u2026", {*facts.project}});
        return;
    case Action::toggleProjectCollapse: applyCollapseRule(draft, at); return;
    case Action::newWorkspace: draft.setTitle("New workspace in main window\u2026"); return;
    case Action::workspaceSettings:
        draft.setTitle(Template{"Workspace settings \u2014 \uFFFC\u2026", {facts.workspace}});
        return;
    case Action::closeSession: applyCloseRule(draft, at); return;
    case Action::stopSession: draft.setScope("Focused session only"); return;
    case Action::detachSession: applyDetachRule(draft, at); return;
    case Action::joinRows:
        // The wording depends on where the row sits in the pane tree, so it comes from the place
        // and not from a fixed text.
        draft.setTitle(TreeAct::title(action, facts.place));
        draft.setScope("Whole current row and its neighbouring row");
        return;
    case Action::separateSession:
        draft.setTitle(TreeAct::title(action, facts.place));
        draft.setScope("Focused pane only");
        return;
    case Action::moveUp:
    case Action::moveDown:
    case Action::focusSessionList:
    case Action::adjustSidebarWidth: draft.setScope("Main window"); return;
    case Action::toggleFullScreen: draft.setScope("This window"); return;
    case Action::biggerText:
        draft.setTitle("Bigger terminal text in all panes");
        draft.setScope(allPanesScope);
        return;
    case Action::smallerText:
        draft.setTitle("Smaller terminal text in all panes");
        draft.setScope(allPanesScope);
        return;
    case Action::actualSize:
        draft.setTitle("Actual terminal text size in all panes");
        draft.setScope(allPanesScope);
        return;
    case Action::focusPaneLeft:
    case Action::focusPaneRight:
    case Action::focusPaneUp:
    case Action::focusPaneDown: draft.setScope("Focused pane in this window"); return;
    case Action::commandPalette:
        // Like the find rules below, this gives a reason even to an action that was passed in as
        // available.
        if (facts.paletteOpen) draft.reason = "Command palette is already open.";
        return;
    case Action::renameSession: applyRenameRule(draft, at); return;
    case Action::findInTerminal:
        draft.setScope("Focused terminal in this window");
        // Without a specific refusal, the reason from the earlier steps is left standing.
        if (facts.findRefusal) draft.reason = facts.findRefusal;
        return;
    case Action::findNextInTerminal:
    case Action::findPreviousInTerminal:
        draft.setScope("Open Find in this window");
        if (!facts.findHasQuery) draft.reason = "Open Find and enter text first.";
        return;
    default: return;
    }
}

// The actions that stay open to the keyboard while the find bar holds it.
bool passesTheFindBar(Action action) {
    // An action missing from this list is held back while Find has the input, so a new action that
    // should keep working there has to be added.
    switch (action) {
    case Action::projectSettings:
    case Action::workspaceSettings:
    case Action::toggleSidebar:
    case Action::toggleFullScreen:
    case Action::biggerText:
    case Action::smallerText:
    case Action::actualSize:
    case Action::nextWindow:
    case Action::commandPalette:
    case Action::shortcutMap:
    case Action::renameSession:
    case Action::copy:
    case Action::paste:
    case Action::selectAll:
    case Action::findInTerminal:
    case Action::findNextInTerminal:
    case Action::findPreviousInTerminal:
    case Action::about:
    case Action::checkForUpdates:
    case Action::settings:
    case Action::quit: return true;
    default: return false;
    }
}

bool opensInTheMainWindow(Action action) {
    return action == Action::newSession || action == Action::chooseSessionKind || action == Action::newProject;
}

// The steps that may replace the refusal once the action's own rules have run, in their order.
void applyPlaceRefusals(Action action, Draft& draft, const Target& target, const Situation& at,
                        const std::optional<std::string>& invalidReason) {
    const bool landsNowhere = std::holds_alternative<Target::Unavailable>(target.value);
    // Detaching is left out here because its own rule has already given a reason for the session
    // window.
    if (landsNowhere && action == Action::joinRows)
        draft.reason = "Join rows in the main window.";
    else if (landsNowhere && action != Action::detachSession)
        draft.reason = "Use this command in the main window.";
    // This has no exception for joining or detaching, so in the settings window the general text
    // replaces theirs. "Main window" advice from the lines above is overwritten as well.
    if (landsNowhere && at.window.isSettings()) draft.reason = "This command is unavailable here.";
    if (invalidReason) draft.reason = invalidReason;
    if (auto refusal = at.facts.context.localFocusRefusal(action)) draft.reason = std::move(refusal);
    // Comes last, so it beats every other reason: joining rows from a session window while Find
    // has the input reads "Close Find with Escape first.", not "Join rows in the main window."
    if (at.facts.findOwnsInput && !passesTheFindBar(action)) draft.reason = "Close Find with Escape first.";
}

std::vector<Key> aliasesOf(Action action, const Keymap& keymap) {
    std::vector<Key> found;
    for (const auto& [key, aliased] : keymap.aliases())
        if (aliased == action) found.push_back(key);
    // Sorting by key code and then by modifiers makes the list independent of the order in which
    // the key map yields its aliases. The answer's hash mixes the keys one after another, so their
    // order matters there.
    std::sort(found.begin(), found.end(), [](const Key& a, const Key& b) {
        const auto left = code(a.key), right = code(b.key);
        return left != right ? left < right : a.modifiers.rawValue < b.modifiers.rawValue;
    });
    return found;
}

// Menu casing goes through the text's grapheme and case rules, too slow to redo for every action of
// every palette refresh; the texts cased are the program's own fixed ones (names are filled in
// afterwards), so each is cased once.
const std::string& menuCased(std::string_view text) {
    static std::mutex guard;
    static std::unordered_map<std::string, std::string> cased;
    // Held through the lookup and the insertion, so two threads cannot change the map at once.
    const std::lock_guard lock(guard);
    auto found = cased.find(std::string(text));
    if (found == cased.end()) found = cased.emplace(text, MenuTitle::titleCase(text, {})).first;
    // The reference is used after the lock is released. It stays valid because entries are never
    // erased and an `unordered_map` keeps references to its elements through a rehash.
    return found->second;
}

const std::string& cachedMenuItemTitle(Action action) {
    // Filled for all actions on the first call. The language runs this initialisation once even
    // when threads meet here, and nothing writes to the array later, so it needs no mutex.
    static const auto titles = [] {
        std::array<std::string, actionCount> all;
        for (const Action each : allActions) all[ordinal(each)] = menuItemTitle(each);
        return all;
    }();
    return titles[ordinal(action)];
}

std::string menuCasedTitle(Action action, const Draft& draft) {
    // The template is cased with its slots still open and the names go in afterwards, so a project
    // called "my app" is not recased.
    if (const auto& made = draft.titleTemplate)
        return MenuTitle::fill(menuCased(made->text), made->menuValues.value_or(made->values));
    // A title that no rule changed takes the action's ready menu title; any other plain title is
    // cased from its text.
    if (draft.title == title(action)) return cachedMenuItemTitle(action);
    return menuCased(draft.title);
}

std::optional<std::string> menuCasedScope(const Draft& draft) {
    // Scopes have no shortened form, so the menu shows their names in full.
    if (const auto& made = draft.scopeTemplate) return MenuTitle::fill(menuCased(made->text), made->values);
    if (draft.scope) return menuCased(*draft.scope);
    return std::nullopt;
}

} // namespace

// Facts such as `paletteOpen`, `findHasQuery` and `projectCollapsed` are not parameters, yet the
// rules read them, so a caller has to set them on the object where they matter.
CommandAnswer::Facts::Facts(CommandContext context, std::string workspace, std::optional<std::string> project,
                            std::optional<std::string> pane, bool fullScreen, bool stopped, bool detached,
                            TreeAct::Place place, std::optional<std::string> projectCloseNote)
    : context(std::move(context)), workspace(std::move(workspace)), project(std::move(project)), pane(std::move(pane)),
      fullScreen(fullScreen), stopped(stopped), detached(detached), place(std::move(place)),
      projectCloseNote(std::move(projectCloseNote)) {}

// Sets only what is known before the texts are worked out; `resolve` fills in the rest.
CommandAnswer::CommandAnswer(Action action, CommandContext context, ChordFront::Target target, const KeyLabels& labels)
    : action_(action), context_(std::move(context)), target_(std::move(target)), labels_(labels) {}

CommandAnswer CommandAnswer::resolve(Action action, const Facts& facts, bool available, const Keymap& keymap,
                                     const KeyLabels& labels, const std::optional<std::string>& invalidReason) {
    const CommandContext& context = facts.context;
    const Target target = context.front().target(action);
    // A project in the context without a pane counts as the project's header being selected, which
    // turns closing a session into closing a project.
    const Situation at{facts, available, !context.pane() && context.project.has_value(), context.window};

    Draft draft;
    draft.setTitle(lumvane::title(action, ActionSituation{at.onProjectHeader, facts.fullScreen, facts.stopped, facts.detached}));
    // Only a first reason, which any later step may replace.
    if (!available) draft.reason = CommandCatalog::unavailableReason(action);
    if (isTreeAct(action)) {
        // `TreeAct::answer` takes the place through two callbacks; both get the one recorded in
        // the facts.
        const auto place = [&] { return facts.place; };
        if (const auto refused = TreeAct::answer(action, context.front(), place, place).reason())
            draft.reason = CommandCatalog::reason(*refused, action);
    }
    applyActionRule(action, draft, at);
    // From a session window these actions take effect elsewhere, so the scope says where: with
    // workspace "Home" it reads "Opens in Home in main window".
    if (context.window.asSession() && opensInTheMainWindow(action))
        draft.setScope(Template{"Opens in \uFFFC in main window", {facts.workspace}});
    applyPlaceRefusals(action, draft, target, at, invalidReason);

    CommandAnswer answer(action, context, target, labels);
    answer.binding_ = keymap[action];
    answer.aliases_ = aliasesOf(action, keymap);
    // The menu forms must be made before the draft's title and scope are moved out below.
    answer.menuCasedTitle_ = menuCasedTitle(action, draft);
    answer.menuCasedScope_ = menuCasedScope(draft);
    answer.title_ = std::move(draft.title);
    answer.scope_ = std::move(draft.scope);
    answer.reason_ = std::move(draft.reason);
    return answer;
}

// Says whether the menu has to add the scope because the action takes effect in the main window
// while another window is in front. True also guarantees that `scope_` is set, which `menuTitle`
// relies on when it dereferences it.
bool CommandAnswer::namesItsPlace() const {
    if (!scope_ || context_.window.isMain()) return false;
    switch (action_) {
    case Action::newSession:
    case Action::chooseSessionKind:
    case Action::newProject:
    case Action::focusSessionList:
    case Action::adjustSidebarWidth: return true;
    default: return false;
    }
}

std::string CommandAnswer::menuTitle() const {
    // From a session window, a new session in project "Atlas" of workspace "Home" reads "New
    // session row in Atlas — Opens in Home in main window"; from the main window the part after
    // the dash is left out.
    return namesItsPlace() ? title_ + " \u2014 " + *scope_ : title_;
}

std::string CommandAnswer::menuItemTitle() const {
    // Both scopes come from the same draft, so the cased one is set whenever `scope_` is and the
    // empty fallback does not show.
    return namesItsPlace() ? menuCasedTitle_ + " \u2014 " + menuCasedScope_.value_or("") : menuCasedTitle_;
}

std::string CommandAnswer::accessibilityLabel() const {
    std::string label = title_;
    // Skips a missing part together with its separator. Detaching from the row's own window, with
    // no key bound and no later refusal, gives "Show row window. Whole row, including every pane.
    // This row window is already in front."
    const auto append = [&](const std::optional<std::string>& text) {
        if (text) label.append(". ").append(*text);
    };
    append(scope_);
    append(binding_ ? std::optional(labels_.accessibility(*binding_)) : std::nullopt);
    append(reason_);
    return label;
}

} // namespace lumvane

std::size_t std::hash<lumvane::CommandAnswer>::operator()(const lumvane::CommandAnswer& answer) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, answer.action_);
    lumvane::hashCombine(seed, answer.context_);
    lumvane::hashCombine(seed, answer.target_);
    lumvane::hashCombine(seed, answer.binding_);
    // The labels count too, since the accessibility label is worked out from them on demand and
    // not stored.
    lumvane::hashCombine(seed, answer.labels_);
    for (const lumvane::Key& key : answer.aliases_) lumvane::hashCombine(seed, key);
    lumvane::hashCombine(seed, answer.title_);
    lumvane::hashCombine(seed, answer.scope_);
    lumvane::hashCombine(seed, answer.reason_);
    lumvane::hashCombine(seed, answer.menuCasedTitle_);
    lumvane::hashCombine(seed, answer.menuCasedScope_);
    return seed;
}
