/*
 * Turns what the user does in the main window's session list into changes of the model or of the
 * pane tree. reach hangs the callbacks on the list, and the destructor takes them off again. A
 * drop is weighed by wouldTake and carried out by take; both branch alike, a line dropped on a
 * line going to the join path and other drops to the model. Drops that go through end with settle,
 * while a new session is left to newSessionIn.
 */
#include "Lumvane/Actions/ListIntents.h"

#include <algorithm>
#include <utility>

#include "LumvaneCore/Panes/TreeAct.h"
#include "LumvaneCore/Panes/TreeChange.h"

namespace lumvane {

ListIntents::ListIntents(AppModel& model, ActionRoutines& routines, DetachedSessions& detached,
                         const CommandFacts& facts)
    : model_(model), routines_(routines), detached_(detached), facts_(facts) {}

// The callbacks that reach installs mostly hold a plain this pointer, so they must be cleared
// before this object goes. The list is written to here, so the main window has to outlive this
// object. Without a call of reach there is nothing to clear.
ListIntents::~ListIntents() {
    if (!sidebar_)
        return;
    sidebar_->onNewSessionInProject = nullptr;
    sidebar_->wouldTakeDrop = nullptr;
    sidebar_->takeTheDrop = nullptr;
    sidebar_->onLeaveKeyboard = nullptr;
    sidebar_->lane().foldersWanted = nullptr;
    sidebar_->lane().onFoldersDropped = nullptr;
}

// Call it for one main window: sidebar_ remembers a single list, and the destructor clears just
// that one.
void ListIntents::reach(MainWindow& window) {
    sidebar_ = &window.sidebar();
    sidebar_->onNewSessionInProject = [this](const Uuid& project) { newSessionInProject(project); };
    sidebar_->wouldTakeDrop = [this](const SidebarDrop& drop) { return wouldTake(drop); };
    sidebar_->takeTheDrop = [this](const SidebarDrop& drop) { return take(drop); };
    sidebar_->lane().foldersWanted = [this](const std::vector<FinderDrop::Item>& items) { return foldersWanted(items); };
    sidebar_->lane().onFoldersDropped = [this](const std::vector<std::string>& folders, std::int64_t position) {
        foldersDropped(folders, position);
    };
    // Escape in the list gives the keyboard back to the pane side.
    sidebar_->onLeaveKeyboard = [&split = window.split()] { split.focusTheTerminal(); };
}

void ListIntents::newSessionInProject(const Uuid& project) {
    // The project is looked up by id when the button is pressed, so one that has left the model
    // starts nothing. No workspace and no line to follow are named, which leaves both choices to
    // newSessionIn.
    const auto& projects = model_.projects().projects();
    const auto found = std::ranges::find_if(projects, [&](const Project& each) { return each.id == project; });
    if (found == projects.end())
        return;
    static_cast<void>(routines_.newSessionIn(found->directory, model_.lastKind().kind(), std::nullopt, std::nullopt));
}

bool ListIntents::wouldTake(const SidebarDrop& drop) const {
    if (const auto* join = std::get_if<SidebarDrop::Join>(&drop.value))
        return wouldJoin(*join);
    return model_.wouldTake(drop);
}

bool ListIntents::take(const SidebarDrop& drop) {
    if (const auto* join = std::get_if<SidebarDrop::Join>(&drop.value))
        return takeJoin(*join);
    // settle runs only after a move the model reports as taken.
    if (!model_.take(drop))
        return false;
    routines_.settle();
    return true;
}

// The join command's own question, with the row dropped onto as the neighbour: only rows of one
// project join, and never a row shown in a window of its own.
bool ListIntents::wouldJoin(const SidebarDrop::Join& join) const {
    TreeAct::Place place = facts_.place(join.session, WindowRound::Window::main(), false);
    // A place without a context offers no row to join from. With one, its neighbour fields are
    // overwritten below by the row dropped onto, so the command's rule can judge a drag to any row
    // and not just to an adjacent one.
    TreeAct::Context* context = place.context();
    if (!context)
        return false;
    // A session outside the joined rows stands as a tree of one pane, focused on itself.
    PaneTree onto = model_.joined().tree(join.onto).value_or(PaneTree(join.onto, PaneTree::Node::pane(join.onto), join.onto));
    const auto panes = onto.panes();
    const auto project = routines_.projectOf(join.session);
    // The first test matters when neither session has a project: two empty optionals compare
    // equal, and the rows would pass as belonging to one project.
    context->neighbourInProject = project && project == routines_.projectOf(join.onto);
    // One detached pane is enough to mark the whole row as detached.
    context->neighbourDetached = std::ranges::any_of(panes, [&](const Uuid& pane) { return detached_.contains(pane); });
    context->neighbourAbove = false;
    context->neighbour = std::move(onto);
    return TreeAct::answer(Action::joinRows, place).isAvailable();
}

bool ListIntents::takeJoin(const SidebarDrop::Join& join) {
    // Asked again at the drop itself, so that take holds to the rule even when wouldTake was not
    // called before it.
    if (!wouldJoin(join))
        return false;
    const auto current = model_.current() ? std::optional(model_.current()->session.id) : std::nullopt;
    const auto change = TreeChange::dropping(join.session, join.onto, routines_.snapshot(), routines_.layout(), current,
                                             routines_.projects());
    if (!change)
        return false;
    // The panes of both rows are gathered before the change is applied, because rowPanes would
    // answer from the new rows afterwards. Dropping a line of row A, B onto the single session C
    // hands over A, B and C.
    auto panes = routines_.rowPanes(join.session);
    panes.merge(routines_.rowPanes(join.onto));
    routines_.applyChange(*change, nullptr, std::move(panes));
    routines_.settle();
    return true;
}

std::vector<std::string> ListIntents::foldersWanted(const std::vector<FinderDrop::Item>& items) const {
    return model_.foldersWanted(items);
}

void ListIntents::foldersDropped(const std::vector<std::string>& folders, std::ptrdiff_t position) {
    // An empty drop makes no project and skips the settling too.
    if (folders.empty())
        return;
    model_.newProjects(folders, position);
    routines_.settle();
}

} // namespace lumvane
