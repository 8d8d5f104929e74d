/*
 * Turns the window in front into a command's context, with weak handles on its window and focus
 * widget, and later holds such a context against the present model. capture() sorts the front
 * window into settings, session or main, and for the last two hands over to a builder that reads
 * the model at that moment. Nothing is cached between calls, so a context that has been kept is
 * only as good as the latest isValid(). Session windows are looked up in a list over every
 * project, the main window in the model's own list.
 */
#include "Lumvane/Shell/CommandCapture.h"

#include <unordered_set>
#include <vector>

namespace lumvane {

namespace {

// The result is the line's id, not the session's, since one line can hold several rows. No
// selection, a selection that is not a session, and a session absent from this list all give none.
std::optional<SessionList::Line::ID> lineHolding(const SessionList& list, const std::optional<SidebarSelection>& selection) {
    const auto* session = selection ? selection->asSession() : nullptr;
    if (session == nullptr)
        return std::nullopt;
    const SessionList::Line* line = list.lineContaining(session->id);
    return line != nullptr ? std::optional(line->id()) : std::nullopt;
}

} // namespace

// The model holds each Session inside a larger object, while the grouping is given plain ones, so
// they are copied out first. The cost grows with the number of sessions, which is why a caller
// with many questions builds the list once and passes it on.
SessionList CommandCapture::everyProject() const {
    std::vector<Session> all;
    all.reserve(model_.sessions().size());
    for (const auto& session : model_.sessions())
        all.push_back(session->session);
    return SessionList(model_.projects().grouped(all), nullptr, nullptr, model_.joined());
}

CommandContext::Main CommandCapture::mainShows() const {
    return {model_.workspaceStore().list().current().id, model_.selection()};
}

std::optional<CommandContext> CommandCapture::fromSessionWindow(std::uint64_t id,
                                                               const ShellWindows::SessionWindow& window) const {
    const auto held = detached_.windows().find(id);
    if (held == detached_.windows().end())
        return std::nullopt;
    // The window's focused session plays the part that the selection plays in the main window:
    // project, selection and line all follow from it.
    const Uuid& focus = held->second.focus;
    const SessionList list = everyProject();
    const auto project = list.projectOf(SidebarSelection::session(focus));
    if (!project)
        return std::nullopt;
    const auto selection = SidebarSelection::session(focus);
    return CommandContext(WindowRound::Window::session(id), window.workspace, project, selection,
                          lineHolding(list, selection), mainShows());
}

CommandContext CommandCapture::fromMainWindow() const {
    const auto project = model_.selectedProject();
    const ListFocus focus = listFocus ? listFocus() : ListFocus{};
    // The last nullopt stands where the other contexts carry mainShows(): here the context itself
    // already holds the main window's workspace and selection.
    return CommandContext(WindowRound::Window::main(), model_.workspaceStore().list().current().id,
                          project ? std::optional(project->id) : std::nullopt, model_.selection(),
                          lineHolding(model_.list(), model_.selection()), std::nullopt, focus.focused, focus.item);
}

std::optional<CommandInvocation> CommandCapture::capture() const {
    Gtk::Window* front = ShellWindows::covered(windows_.active());
    if (front == nullptr)
        return std::nullopt;
    const auto invocation = [this](CommandContext context, Gtk::Window& window) {
        // The focus is read from the window handed in, not from a panel over it. The panel is only
        // noted as a flag, which CommandDispatch::perform() weighs later.
        Gtk::Widget* focus = window.get_focus();
        return CommandInvocation{std::move(context), WeakWidget<Gtk::Window>(window),
                                 focus != nullptr ? WeakWidget<Gtk::Widget>(*focus) : WeakWidget<Gtk::Widget>(),
                                 windows_.panelInFront()};
    };
    if (front == windows_.settings.get())
        return invocation(CommandContext(WindowRound::Window::settings(), model_.workspaceStore().list().current().id,
                                         std::nullopt, std::nullopt, std::nullopt, mainShows()),
                          *front);
    bool sessionWindowInFront = false;
    for (const auto& [id, window] : windows_.sessions)
        if (window.window.get() == front) {
            if (auto context = fromSessionWindow(id, window))
                return invocation(std::move(*context), *front);
            // Reached when the window's id is no longer among the detached windows or its session
            // is in no project. The flag lets the main window answer although it is not in front.
            sessionWindowInFront = true;
        }
    // A session window without a detached row in a project is passed over for the main window.
    Gtk::Window* main = windows_.main.get();
    if (main != nullptr && main->get_visible() && (front == main || sessionWindowInFront))
        return invocation(fromMainWindow(), *main);
    return std::nullopt;
}

bool CommandCapture::isValid(const CommandInvocation& invocation, std::optional<Action> action) const {
    // The window is tested before everyProject() runs, so a command whose window is gone costs no
    // list.
    return invocation.window.get() != nullptr && isValid(invocation, action, everyProject());
}

bool CommandCapture::isValid(const CommandInvocation& invocation, std::optional<Action> action,
                             const SessionList& everyProject) const {
    if (invocation.window.get() == nullptr)
        return false;
    // The ids are gathered on each call, so the context meets the projects that exist now and not
    // those of the moment it was captured.
    std::unordered_set<Uuid> projects;
    for (const auto& project : model_.projects().projects())
        projects.insert(project.id);
    return invocation.context.isValid(model_.workspaceStore().list(), projects, everyProject, detached_.windows(),
                                      action);
}

} // namespace lumvane
