/*
 * Reads the model, the windows and the views' hooks into two sets of facts, one for the verdict on
 * an action and one for the answer that surfaces show. A Pass holds both for one invocation: the
 * session lists and verdict facts are built with it, the answer facts when first needed. An answer
 * joins the verdict with a test of whether the captured place still fits. The close note alone is
 * kept from pass to pass; judging closeSession writes it, and it is read back only for an equal
 * context.
 */
#include "Lumvane/Shell/CommandFacts.h"

#include <algorithm>

#include "Lumvane/Actions/PanePlace.h"
#include "Lumvane/Shell/FirstResponder.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "LumvaneCore/Commands/ClosedWindow.h"
#include "LumvaneCore/ProgramOutput/WaitingSessions.h"

namespace lumvane {

namespace {

constexpr std::string_view staleReason = "The command's captured destination is no longer available.";

// An unset hook yields an empty value of the hook's own return type, which the trailing return
// type supplies. For the bool hooks that is false: with no canMove installed, canMoveUp and
// canMoveDown are both false.
template <typename Hook, typename... Arguments>
auto ask(const Hook& hook, Arguments&&... arguments) -> decltype(hook(std::forward<Arguments>(arguments)...)) {
    if (!hook)
        return {};
    return hook(std::forward<Arguments>(arguments)...);
}

} // namespace

std::optional<std::unordered_set<Action>> CommandFacts::admitted() const {
    Gtk::Window* active = windows_.active();
    const Gtk::Window* main = windows_.main.get();
    const bool sessionWindowIsKey =
        active != nullptr && std::any_of(windows_.sessions.begin(), windows_.sessions.end(),
                                         [active](const auto& each) { return each.second.window.get() == active; });
    // The active window is tested for null before it is compared with the settings window. Both
    // pointers can be null, and two nulls would otherwise count as the settings window being in
    // front.
    return ClosedWindow::admitted(main != nullptr && main->get_visible(), sessionWindowIsKey,
                                  active != nullptr && active == windows_.settings.get());
}

CommandVerdict::Facts CommandFacts::verdictFacts(const CommandInvocation& invocation, const SessionList& mainList,
                                                 const SessionList& everyProject) const {
    const CommandContext& context = invocation.context;
    const auto& workspaces = model_.workspaceStore().list();
    const auto selected = context.pane();
    // No pane and a pane whose session is gone both end at end(), so the one comparison in
    // hasCopyableID covers both before the iterator is followed.
    const auto session = selected ? std::find_if(model_.sessions().begin(), model_.sessions().end(),
                                                 [&](const auto& each) { return each->session.id == *selected; })
                                  : model_.sessions().end();
    // Everything is read at this moment, including the clipboard and the focus widget, which may
    // be null by now. The waiting question goes over every project, so a session missing from the
    // main list still counts. The project header is asked only for the main window.
    return {
        .context = context,
        .mainList = mainList,
        .workspaces = workspaces,
        .windows = detached_.windows(),
        .panelInFront = invocation.panelInFront,
        .admitted = admitted(),
        .onProjectHeader = context.window.isMain() ? model_.onProjectHeader() : std::nullopt,
        .canMoveUp = ask(views.canMove, MoveDirection::up),
        .canMoveDown = ask(views.canMove, MoveDirection::down),
        .canAdjustPaneDividers = ask(views.canAdjustPaneDividers, invocation),
        .canAdjustSidebarWidth = ask(views.canAdjustSidebarWidth),
        .textSize = model_.settings().settings().textSize,
        .anyoneWaiting = WaitingSessions(workspaces, everyProject, detached_.ids()).isAnyoneWaiting(),
        .windowsInRound = round_.order.size(),
        .hasCopyableID = session != model_.sessions().end() && (*session)->session.copyableID().has_value(),
        .responder = FirstResponder::read(invocation.firstResponder.get()),
        .clipboardHasText = FirstResponder::clipboardHasText(),
        .updaterCanCheck = ask(views.updaterCanCheck),
    };
}

// The order of the members matters: both lists are declared before verdictFacts_, which is worked
// out from them. The invocation is held by reference and must outlive the pass.
CommandFacts::Pass::Pass(CommandFacts& facts, const CommandInvocation& invocation)
    : facts_(facts), invocation_(invocation), mainList_(facts.model_.list()), everyProject_(facts.capture_.everyProject()),
      verdictFacts_(facts.verdictFacts(invocation, mainList_, everyProject_)) {}

bool CommandFacts::Pass::verdict(Action action) {
    const bool available = CommandVerdict::available(action, verdictFacts_);
    // The note is replaced whenever closing is judged, whether or not closing is available.
    // Judging another action leaves the last note as it was.
    if (action == Action::closeSession)
        facts_.closeNote_.emplace(invocation_.context,
                                  CommandVerdict::closeNote(verdictFacts_, Keymap::standard(), KeyboardLabels::current()));
    return available;
}

// The close note is read afresh: asking the verdict of closing may have just changed it.
CommandAnswer::Facts CommandFacts::Pass::answerFacts() {
    // Built on first need, so a caller that asks only for verdicts never pays for it. Callers get
    // a copy, because paletteAnswer() sets paletteOpen on its facts and that must not stay behind
    // for a later answer().
    if (!answerFacts_)
        answerFacts_.emplace(facts_.answerFacts(invocation_, mainList_, everyProject_));
    CommandAnswer::Facts facts = *answerFacts_;
    facts.projectCloseNote = facts_.closeNoteFor(invocation_.context);
    return facts;
}

CommandAnswer CommandFacts::Pass::answer(Action action) {
    // The verdict is a statement of its own because it must come before answerFacts(): for
    // closeSession it writes the note that answerFacts() then reads. As two arguments of one call
    // their order would not be fixed.
    const bool available = verdict(action);
    return facts_.resolved(action, invocation_, available, answerFacts(), everyProject_);
}

// No verdict is asked here, so the close note is not renewed. The answer shows the note left by an
// earlier verdict on closing, if the context is the same.
CommandAnswer CommandFacts::Pass::paletteAnswer(Action action, bool offered) {
    CommandAnswer::Facts facts = answerFacts();
    facts.paletteOpen = true;
    return facts_.resolved(action, invocation_, offered, facts, everyProject_);
}

// Context equality guards against showing one session's note on another. An equal context whose
// note was empty gives none as well.
std::optional<std::string> CommandFacts::closeNoteFor(const CommandContext& context) const {
    return closeNote_ && closeNote_->first == context ? closeNote_->second : std::nullopt;
}

CommandAnswer CommandFacts::resolved(Action action, const CommandInvocation& invocation, bool available,
                                     const CommandAnswer::Facts& facts, const SessionList& everyProject) const {
    // What acts application-wide is not held to the place it was given in.
    const bool appWide = invocation.context.front().target(action) == ChordFront::Target::app();
    // For an application-wide action the validity check is skipped altogether. An invocation
    // without a window thus still gets a normal answer for such an action, while any other action
    // gets the stale reason.
    const bool valid = appWide || capture_.isValid(invocation, action, everyProject);
    return CommandAnswer::resolve(action, facts, available, Keymap::standard(), KeyboardLabels::current(),
                                  valid ? std::nullopt : std::optional<std::string>(staleReason));
}

std::optional<CommandFacts::Find> CommandFacts::find(const CommandInvocation& invocation) const {
    return views.find ? views.find(invocation) : std::nullopt;
}

CommandAnswer::Facts CommandFacts::answerFacts(const CommandInvocation& invocation, const SessionList& mainList,
                                               const SessionList& everyProject) const {
    const CommandContext& context = invocation.context;
    const auto& workspaces = model_.workspaceStore().list();
    // Stays empty both when the context has no project and when its project has since been removed
    // from the model.
    std::optional<std::string> project;
    if (context.project)
        for (const auto& each : model_.projects().projects())
            if (each.id == *context.project)
                project = each.name;
    const auto pane = context.pane();
    const Gtk::Window* window = invocation.window.get();
    // A missing title becomes an empty string, and a window that is gone counts as not fullscreen,
    // so facts can be gathered even for a stale invocation.
    CommandAnswer::Facts facts(context, workspaces.displayTitle(context.workspace).value_or(""), project,
                               pane ? paneTitle(*pane, mainList, everyProject) : std::nullopt,
                               window != nullptr && window->is_fullscreen(), stopped(pane),
                               pane && detached_.contains(*pane), place(invocation, mainList), closeNoteFor(context));
    if (const auto open = find(invocation)) {
        facts.findOwnsInput = open->ownsInput;
        facts.findHasQuery = open->hasQuery;
        facts.findRefusal = open->refusal;
    }
    if (const auto folding = context.foldingProject()) {
        facts.projectCollapsed = ask(views.isShut, *folding);
        // Only the main list is searched. A project that is absent from it, or present with an
        // empty group, counts as having no sessions.
        facts.projectHasSessions = std::any_of(mainList.groups.begin(), mainList.groups.end(), [&](const auto& group) {
            return group.id == *folding && !group.rows.empty();
        });
    }
    return facts;
}

TreeAct::Place CommandFacts::place(const CommandInvocation& invocation) const { return place(invocation, model_.list()); }

TreeAct::Place CommandFacts::place(const CommandInvocation& invocation, const SessionList& mainList) const {
    // Only an invocation with a pane needs its window. Without a pane the question goes on to
    // PanePlace even when the window is gone, as it does for an uncaptured command.
    if (invocation.context.pane() && invocation.window.get() == nullptr)
        return TreeAct::Place::closedWindow();
    return place(invocation.context.pane(), invocation.context.window, invocation.panelInFront, mainList);
}

TreeAct::Place CommandFacts::place(const std::optional<Uuid>& pane, const WindowRound::Window& host,
                                   bool panelInFront) const {
    return place(pane, host, panelInFront, model_.list());
}

TreeAct::Place CommandFacts::place(const std::optional<Uuid>& pane, const WindowRound::Window& host, bool panelInFront,
                                   const SessionList& mainList) const {
    // With no hook installed the room and the cell are value-initialized. views.frames is handed
    // over as a hook and not asked here.
    const auto [room, cell] = views.mainRoom ? views.mainRoom() : std::pair<Rect, Size>{};
    const PanePlace::Hosts hosts{model_.joined(), mainList, detached_, views.frames, room, cell, panelInFront};
    return PanePlace::place(pane, host, false, hosts);
}

bool CommandFacts::stopped(const std::optional<Uuid>& session) const {
    if (!session)
        return false;
    for (const auto& each : model_.sessions())
        if (each->session.id == *session)
            return each->session.isStopped || (!each->awaitingStart && !each->terminal()->isRunning());
    return false;
}

std::optional<std::string> CommandFacts::paneTitle(const Uuid& session, const SessionList& mainList,
                                                  const SessionList& everyProject) {
    // The main list is asked first and its title wins; the list of every project serves sessions
    // the main one lacks, such as those of other workspaces. The title comes from the session's
    // own row: in a line with rows A and B, asking for B gives B's title.
    for (const SessionList* list : {&mainList, &everyProject})
        if (const SessionList::Line* line = list->lineContaining(session))
            for (const auto& row : line->rows)
                if (row.id == session)
                    return row.title;
    return std::nullopt;
}

} // namespace lumvane
