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

template <typename Hook, typename... Arguments>
auto ask(const Hook& hook, Arguments&&... arguments) -> decltype(hook(std::forward<Arguments>(arguments)...)) {
    if (!hook)
        return {};
    return hook(std::forward<Arguments>(arguments)...);
}

} // namespace

std::optional<std::unordered_set<Action>> CommandFacts::admitted() const {
    Gtk::Window* active = ShellWindows::active();
    const Gtk::Window* main = windows_.main.get();
    const bool sessionWindowIsKey =
        active != nullptr && std::any_of(windows_.sessions.begin(), windows_.sessions.end(),
                                         [active](const auto& each) { return each.second.window.get() == active; });
    return ClosedWindow::admitted(main != nullptr && main->get_visible(), sessionWindowIsKey,
                                  active != nullptr && active == windows_.settings.get());
}

bool CommandFacts::verdict(Action action, const CommandInvocation& invocation) {
    const CommandContext& context = invocation.context;
    const SessionList mainList = model_.list();
    const SessionList everyProject = capture_.everyProject();
    const auto& workspaces = model_.workspaceStore().list();
    const auto selected = context.pane();
    const auto session = selected ? std::find_if(model_.sessions().begin(), model_.sessions().end(),
                                                 [&](const auto& each) { return each->session.id == *selected; })
                                  : model_.sessions().end();
    const CommandVerdict::Facts facts{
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
    const bool available = CommandVerdict::available(action, facts);
    if (action == Action::closeSession)
        closeNote_.emplace(context, CommandVerdict::closeNote(facts, Keymap::standard(), KeyboardLabels::current()));
    return available;
}

CommandAnswer CommandFacts::answer(Action action, const CommandInvocation& invocation) {
    const bool available = verdict(action, invocation);
    return resolved(action, invocation, available, answerFacts(invocation));
}

CommandAnswer CommandFacts::paletteAnswer(Action action, const CommandInvocation& invocation, bool offered) {
    CommandAnswer::Facts facts = answerFacts(invocation);
    facts.paletteOpen = true;
    return resolved(action, invocation, offered, std::move(facts));
}

CommandAnswer CommandFacts::resolved(Action action, const CommandInvocation& invocation, bool available,
                                     CommandAnswer::Facts facts) const {
    // What acts application-wide is not held to the place it was given in.
    const bool appWide = invocation.context.front().target(action) == ChordFront::Target::app();
    const bool valid = appWide || capture_.isValid(invocation, action);
    return CommandAnswer::resolve(action, facts, available, Keymap::standard(), KeyboardLabels::current(),
                                  valid ? std::nullopt : std::optional<std::string>(staleReason));
}

std::optional<CommandFacts::Find> CommandFacts::find(const CommandInvocation& invocation) const {
    return views.find ? views.find(invocation) : std::nullopt;
}

CommandAnswer::Facts CommandFacts::answerFacts(const CommandInvocation& invocation) const {
    const CommandContext& context = invocation.context;
    const auto& workspaces = model_.workspaceStore().list();
    std::optional<std::string> project;
    if (context.project)
        for (const auto& each : model_.projects().projects())
            if (each.id == *context.project)
                project = each.name;
    const auto pane = context.pane();
    const Gtk::Window* window = invocation.window.get();
    CommandAnswer::Facts facts(context, workspaces.displayTitle(context.workspace).value_or(""), project,
                               pane ? paneTitle(*pane) : std::nullopt, window != nullptr && window->is_fullscreen(),
                               stopped(pane), pane && detached_.contains(*pane), place(invocation),
                               closeNote_ && closeNote_->first == context ? closeNote_->second : std::nullopt);
    if (const auto open = find(invocation)) {
        facts.findOwnsInput = open->ownsInput;
        facts.findHasQuery = open->hasQuery;
        facts.findRefusal = open->refusal;
    }
    if (const auto folding = context.foldingProject()) {
        facts.projectCollapsed = ask(views.isShut, *folding);
        const SessionList list = model_.list();
        facts.projectHasSessions = std::any_of(list.groups.begin(), list.groups.end(), [&](const auto& group) {
            return group.id == *folding && !group.rows.empty();
        });
    }
    return facts;
}

TreeAct::Place CommandFacts::place(const CommandInvocation& invocation) const {
    if (invocation.context.pane() && invocation.window.get() == nullptr)
        return TreeAct::Place::closedWindow();
    return place(invocation.context.pane(), invocation.context.window, invocation.panelInFront);
}

TreeAct::Place CommandFacts::place(const std::optional<Uuid>& pane, const WindowRound::Window& host,
                                   bool panelInFront) const {
    const SessionList mainList = model_.list();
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

std::optional<std::string> CommandFacts::paneTitle(const Uuid& session) const {
    for (const SessionList& list : {model_.list(), capture_.everyProject()})
        if (const SessionList::Line* line = list.lineContaining(session))
            for (const auto& row : line->rows)
                if (row.id == session)
                    return row.title;
    return std::nullopt;
}

} // namespace lumvane
