/*
 * Tests a tree action against a snapshot of one row and answers with a title, or with the first
 * reason found to refuse it. The place-based answer rules out unusable places and states first,
 * then hands over to one small test per kind of act: split, focus move, join or separation. The
 * overload taking a front window picks the place from that window's target and passes it on to the
 * same tests.
 */
#include "LumvaneCore/Panes/TreeAct.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace lumvane {

namespace {

using Answer = TreeAct::Answer;
using Reason = TreeAct::Reason;

Answer plainlyAvailable(Action action) {
    return Answer::available(std::string(title(action)));
}

// The row is laid out afresh in its room, with the cell the new pane would be measured with.
Answer split(Action action, PaneTree::Direction direction, const TreeAct::Context& c) {
    const auto path = c.tree.root.path(c.tree.focus);
    if (!path) return Answer::unavailable(Reason::noSession);
    // The path to the focus is measured, not the depth of the whole row, so a pane near the root
    // can still be split while another branch is at the bound.
    if (path->children.size() >= static_cast<std::size_t>(PaneTree::maximumDepth)) {
        return Answer::unavailable(Reason::depthBound);
    }
    const auto& frames = c.frames;
    switch (PaneFrames::open(c.tree.focus, direction, c.tree, frames.room(), c.cell.value_or(frames.cell()),
                             frames.chrome(), frames.gutter())) {
    case PaneFrames::OpenAnswer::tooNarrow: return Answer::unavailable(Reason::tooNarrow);
    case PaneFrames::OpenAnswer::tooShort: return Answer::unavailable(Reason::tooShort);
    case PaneFrames::OpenAnswer::available: break;
    }
    return plainlyAvailable(action);
}

bool sharesPane(const PaneTree& a, const PaneTree& b) {
    const auto panes = a.panes();
    const std::unordered_set<Uuid> own(panes.begin(), panes.end());
    const auto others = b.panes();
    return std::any_of(others.begin(), others.end(), [&](const Uuid& pane) { return own.contains(pane); });
}

// The order of the tests decides which reason is given: a detached neighbour answers
// inItsOwnWindow before its absence or its project is looked at.
Answer join(const TreeAct::Place& place, const TreeAct::Context& c) {
    if (place.isSessionWindow() || c.neighbourDetached) return Answer::unavailable(Reason::inItsOwnWindow);
    if (!c.neighbour) return Answer::unavailable(Reason::aloneInProject);
    // A pane held by both trees would stand twice in the joined row.
    if (!c.neighbourInProject || sharesPane(c.tree, *c.neighbour)) return Answer::unavailable(Reason::notHere);
    // A join puts a new root one level above the deeper row. With a bound of 4, depths 3 and 2
    // would give 4 and pass, while 4 and 2 would give 5.
    if (std::max(c.tree.root.depth(), c.neighbour->root.depth()) >= PaneTree::maximumDepth) {
        return Answer::unavailable(Reason::depthBound);
    }
    return Answer::available(TreeAct::title(Action::joinRows, place));
}

Answer separate(const TreeAct::Place& place, const TreeAct::Context& c) {
    if (c.tree.panes().size() < 2) return Answer::unavailable(Reason::notJoined);
    return Answer::available(TreeAct::title(Action::separateSession, place));
}

// The context's own frames: focus moves between the panes as they are drawn.
Answer moveFocus(Action action, PaneFrames::Heading heading, const TreeAct::Context& c) {
    if (!c.frames.neighbour(c.tree.focus, heading)) return Answer::unavailable(Reason::noNeighbour);
    return plainlyAvailable(action);
}

bool focusIsInTree(const PaneTree& tree) {
    const auto panes = tree.panes();
    return std::find(panes.begin(), panes.end(), tree.focus) != panes.end();
}

} // namespace

const TreeAct::Context* TreeAct::Place::context() const {
    if (const auto* main = std::get_if<Main>(&value)) return &main->context;
    if (const auto* window = std::get_if<SessionWindow>(&value)) return &window->context;
    return nullptr;
}

TreeAct::Context* TreeAct::Place::context() {
    // The cast only takes back the const that as_const added, since this overload runs on a Place
    // that is not const.
    return const_cast<Context*>(std::as_const(*this).context());
}

std::optional<TreeAct::Reason> TreeAct::Answer::reason() const {
    if (const auto* reason = std::get_if<Reason>(&value)) return *reason;
    return std::nullopt;
}

TreeAct::Answer TreeAct::answer(Action action, const Place& place) {
    if (!isTreeAct(action) || std::holds_alternative<Place::ClosedWindow>(place.value)) {
        return Answer::unavailable(Reason::notHere);
    }
    const Context* c = place.context();
    if (!c) return Answer::unavailable(Reason::noSession);
    const auto heading = focusHeading(action);
    // A panel in front stops focus moves alone; the other acts go on to their own tests.
    if (c->panelInFront && heading) return Answer::unavailable(Reason::notHere);
    if (!focusIsInTree(c->tree)) return Answer::unavailable(Reason::noSession);
    if (!place.isSessionWindow() && c->detached) return Answer::unavailable(Reason::inItsOwnWindow);

    if (const auto direction = besideDirection(action)) return split(action, *direction, *c);
    if (heading) return moveFocus(action, *heading, *c);
    if (action == Action::joinRows) return join(place, *c);
    // Any tree act not matched above is answered as a separation, so a new kind of act needs its
    // own branch before this line.
    return separate(place, *c);
}

TreeAct::Answer TreeAct::answer(Action action, const std::optional<ChordFront>& front, const PlaceBuilder& main,
                                const PlaceBuilder& sessionWindow) {
    if (!front) return Answer::unavailable(Reason::notHere);
    const auto target = front->target(action);
    using Target = ChordFront::Target;
    if (std::holds_alternative<Target::MainWindow>(target.value) ||
        std::holds_alternative<Target::MainWindowForward>(target.value)) {
        return answer(action, main());
    }
    if (const auto* inWindow = std::get_if<Target::InWindow>(&target.value)) {
        const Place place = sessionWindow();
        const auto* window = std::get_if<Place::SessionWindow>(&place.value);
        // The built place may describe another window than the one the target names, or no session
        // window; either way the act is refused.
        if (window && window->window == inWindow->window) return answer(action, place);
    }
    return Answer::unavailable(Reason::notHere);
}

std::string TreeAct::title(Action action, const Place& place) {
    if (action == Action::separateSession && place.isSessionWindow()) {
        return "Separate pane into row in main window";
    }
    if (action == Action::joinRows) {
        // Without a main place and a neighbour there is no direction to name, so the title stays
        // general.
        const auto* main = std::get_if<Place::Main>(&place.value);
        if (!main || !main->context.neighbour) return "Join rows";
        return main->context.neighbourAbove ? "Join with row above" : "Join with row below";
    }
    return std::string(lumvane::title(action));
}

} // namespace lumvane
