/*
 * Turns an edit of the pane arrangement into a complete new state. Each edit checks its
 * preconditions on a read-only snapshot, copies it into a candidate, changes the copy and hands it
 * to the constructor. There the joined rows are repaired first, then the windows against those
 * rows, and finally the terminals of both states are measured and compared. The edits may
 * therefore leave a window empty or too wide, but must set the focus and selection they want
 * themselves. Rows and single sessions are treated alike as lines, which the joining and dropping
 * edits pair up under a new root.
 */
#include "LumvaneCore/Panes/TreeChange.h"

#include <algorithm>
#include <utility>

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

namespace {

using Node = PaneTree::Node;
using Window = TreeChange::Window;
using State = TreeChange::State;

bool contains(const std::vector<Uuid>& sessions, const Uuid& id) {
    return std::find(sessions.begin(), sessions.end(), id) != sessions.end();
}

std::optional<Uuid> selectedSession(const std::optional<SidebarSelection>& selection) {
    if (selection && selection->asSession()) return selection->asSession()->id;
    return std::nullopt;
}

bool selects(const std::optional<SidebarSelection>& selection, const Uuid& session) {
    // An empty optional never equals a session, so no selection, or one that is not a session,
    // selects nothing.
    return selectedSession(selection) == session;
}

// The first row holding each session, as JoinedRows::tree finds it, in constant time: a change
// asks for the row of every session of two states.
class RowIndex {
public:
    explicit RowIndex(const JoinedRows& joined) {
        for (const auto& tree : joined.trees) {
            // emplace keeps an entry already present, so the first row wins for a session found in
            // two. The stored pointers lead into the caller's rows, which must outlive the index
            // and stay unchanged.
            for (const auto& pane : tree.panes()) rows_.emplace(pane, &tree);
        }
    }

    const PaneTree* holding(const Uuid& session) const {
        auto found = rows_.find(session);
        return found == rows_.end() ? nullptr : found->second;
    }

    std::vector<Uuid> line(const Uuid& session) const {
        const auto* row = holding(session);
        return row ? row->panes() : std::vector<Uuid>{session};
    }

private:
    std::unordered_map<Uuid, const PaneTree*> rows_;
};

// What a line brings to a new split: its row's whole shape, or its one pane.
Node side(const JoinedRows& joined, const Uuid& firstSession) {
    if (auto row = joined.tree(firstSession)) return row->root;
    return Node::pane(firstSession);
}

// A new root one level above the deeper side must stay within the bound.
bool fitsUnderNewRoot(const Node& first, const Node& second) {
    return std::max(first.depth(), second.depth()) < PaneTree::maximumDepth;
}

// A template so that it yields a const iterator for a snapshot and a writable one for a candidate,
// whose window can then be edited in place. The first window showing the session is taken.
template <typename Windows>
auto windowShowing(Windows& windows, const Uuid& session) {
    return std::find_if(windows.begin(), windows.end(),
                        [&](const Window& window) { return window.panes.contains(session); });
}

bool anyWindowShows(const std::vector<Window>& windows, const std::vector<Uuid>& sessions) {
    return std::any_of(sessions.begin(), sessions.end(),
                       [&](const Uuid& session) { return windowShowing(windows, session) != windows.end(); });
}

// The project's sessions in session order, without those of `leaving`.
std::vector<Uuid> othersOfProject(const std::vector<Uuid>& order, const Uuid& project,
                                  const std::vector<Uuid>& leaving, const TreeChange::ProjectOf& owner) {
    std::vector<Uuid> others;
    for (const auto& session : order) {
        if (owner(session) == project && !contains(leaving, session)) others.push_back(session);
    }
    return others;
}

// The result points into `lines` and holds only while that list is left alone; null means that the
// session stands in no line.
const std::vector<Uuid>* lineHolding(const std::vector<std::vector<Uuid>>& lines, const Uuid& session) {
    auto line = std::find_if(lines.begin(), lines.end(), [&](const auto& panes) { return contains(panes, session); });
    return line == lines.end() ? nullptr : &*line;
}

std::vector<Uuid> concatenated(std::vector<Uuid> front, const std::vector<Uuid>& back) {
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

// Two lines side by side at half and half, each keeping its inner shape, in place of the rows
// of `both` (their sessions); none when the new tree would grow too deep.
std::optional<JoinedRows> pairedRows(const JoinedRows& joined, const std::vector<Uuid>& left,
                                     const std::vector<Uuid>& right, const std::vector<Uuid>& both, const Uuid& id,
                                     const Uuid& focus) {
    // Any session of a line leads to its row, so the first one is enough to fetch the whole shape.
    auto first = side(joined, left.front());
    auto second = side(joined, right.front());
    if (!fitsUnderNewRoot(first, second)) return std::nullopt;
    PaneTree row(id, Node::branch(PaneTree::Direction::right, 0.5, std::move(first), std::move(second)), focus);
    // The rows of both lines go out and the new one takes the place of the first of them. Two
    // single sessions have no row to take out, so theirs is added at the end.
    return TreeChange::replacing(joined, {both.begin(), both.end()}, row);
}

// A row left with a single pane is no row any more: its survivor is shown alone.
std::optional<PaneTree> asRow(const std::optional<PaneTree>& tree) {
    if (tree && tree->panes().size() >= 2) return tree;
    return std::nullopt;
}

} // namespace

std::unordered_map<Uuid, Size> TreeChange::Layout::sizes(const State& state) const {
    const RowIndex rows(state.joined);
    std::unordered_map<Uuid, Size> result;
    std::unordered_set<Uuid> measured;
    // Going by the session order measures each row once, at its first session in that order; the
    // row's other panes are then skipped.
    for (const auto& session : state.order) {
        if (measured.contains(session)) continue;
        const auto* row = rows.holding(session);
        // A session shown alone is measured as a tree of its own, whose id nobody sees.
        auto tree = row ? *row : PaneTree(Uuid(), Node::pane(session), session);
        auto panes = tree.panes();
        // Marked before the room is looked up, so a row whose window has no room is passed over as
        // a whole and its other panes don't try again.
        measured.insert(panes.begin(), panes.end());
        // The window showing the session decides the room of its whole tree.
        Rect room = main;
        auto window = windowShowing(state.windows, session);
        if (window != state.windows.end()) {
            auto found = windows.find(window->id);
            if (found == windows.end()) continue;
            room = found->second;
        }
        PaneFrames frames(tree, room, cell, chrome, gutter);
        for (const auto& [pane, terminal] : frames.terminals()) result[pane] = terminal.size();
    }
    return result;
}

TreeChange::TreeChange(const State& before, State candidate, const Layout& layout, const ProjectOf& project)
    : state_(std::move(candidate)) {
    // Rows come before windows because a window is judged by the row its focus stands in, and that
    // row may change here.
    auto repaired = state_.joined.repaired(state_.order, project);
    state_.joined = std::move(repaired.rows);
    repairs_ = std::move(repaired.repairs);
    state_.windows = repairedWindows(state_.windows, state_);

    auto earlier = layout.sizes(before);
    // Only panes measured after the edit are visited, so a closed pane, or one that lost its room,
    // leaves no entry.
    for (const auto& [pane, after] : layout.sizes(state_)) {
        auto found = earlier.find(pane);
        if (found == earlier.end()) {
            sizes_.emplace(pane, SizeChange{std::nullopt, after});
        } else if (found->second != after) {
            // A terminal staying at 400 by 300 adds nothing; one going from 400 by 300 to 400 by
            // 299.5 is recorded with both sizes.
            sizes_.emplace(pane, SizeChange{found->second, after});
        }
    }
}

std::vector<Window> TreeChange::repairedWindows(const std::vector<Window>& windows, const State& state) {
    const std::unordered_set<Uuid> live(state.order.begin(), state.order.end());
    const RowIndex rows(state.joined);
    std::unordered_set<Uuid> claimed;
    std::vector<Window> result;
    for (const auto& window : windows) {
        std::unordered_set<Uuid> kept;
        for (const auto& pane : window.panes) {
            // A pane claimed by an earlier window is lost to this one, so the sequence of the
            // windows decides who keeps a pane listed twice.
            if (live.contains(pane) && !claimed.contains(pane)) kept.insert(pane);
        }
        auto focus = window.focus;
        if (!kept.contains(focus)) {
            // The session order chooses the new focus, since the set of kept panes has no order to
            // rely on. A window with nothing kept finds no focus and is dropped.
            auto first = std::find_if(state.order.begin(), state.order.end(),
                                      [&](const Uuid& session) { return kept.contains(session); });
            if (first == state.order.end()) continue;
            focus = *first;
        }
        auto shown = rows.line(focus);
        // A row reaching outside the window belongs to the main window, or to an earlier one.
        if (!std::all_of(shown.begin(), shown.end(), [&](const Uuid& pane) { return kept.contains(pane); })) continue;
        // Only the panes really shown are claimed. If a window lists A and B, each a session
        // alone, with the focus on A, it narrows to A and leaves B free for a later window.
        claimed.insert(shown.begin(), shown.end());
        result.push_back({window.id, {shown.begin(), shown.end()}, focus});
    }
    return result;
}

JoinedRows TreeChange::replacing(const JoinedRows& rows, const std::unordered_set<Uuid>& containing,
                                 const std::optional<PaneTree>& replacement) {
    std::vector<PaneTree> remaining;
    std::optional<std::size_t> place;
    for (const auto& tree : rows.trees) {
        auto panes = tree.panes();
        bool touches = std::any_of(panes.begin(), panes.end(), [&](const Uuid& pane) { return containing.contains(pane); });
        if (!touches) {
            remaining.push_back(tree);
        } else if (!place) {
            // Every tree before the first one taken out stays, so its index is the same in both lists.
            place = remaining.size();
        }
    }
    if (replacement) {
        // With rows 1 to 4 of which 2 and 4 are touched, rows 1 and 3 remain and the place is 1,
        // giving 1, replacement, 3. Without a replacement the touched rows are simply gone.
        auto at = remaining.begin() + static_cast<std::ptrdiff_t>(place.value_or(remaining.size()));
        remaining.insert(at, *replacement);
    }
    return JoinedRows(std::move(remaining));
}

std::vector<std::vector<Uuid>> TreeChange::linePanes(const State& state) {
    const RowIndex rows(state.joined);
    std::vector<std::vector<Uuid>> lines;
    std::unordered_set<Uuid> seen;
    for (const auto& session : state.order) {
        if (seen.contains(session)) continue;
        // With the order A, B, C, D and a row of A and C, the lines are A C, then B, then D: C is
        // marked as seen along with A and starts no line of its own.
        auto line = rows.line(session);
        // Must come before the move below, which empties the line.
        seen.insert(line.begin(), line.end());
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<Uuid> TreeChange::refilling(const std::vector<Uuid>& order, const Uuid& project,
                                        const std::vector<Uuid>& fillers, const ProjectOf& owner) {
    std::vector<Uuid> refilled;
    refilled.reserve(order.size());
    auto next = fillers.begin();
    for (const auto& session : order) {
        // For the order a1, b1, a2 and the fillers a2, a1 of project a, the result is a2, b1, a1.
        // Once the fillers run out, the remaining sessions are copied as they stand.
        if (next != fillers.end() && owner(session) == project) {
            refilled.push_back(*next++);
        } else {
            refilled.push_back(session);
        }
    }
    return refilled;
}

std::optional<TreeChange> TreeChange::opening(const Uuid& session, const Uuid& pane, PaneTree::Direction direction,
                                              const State& state, const Layout& layout, const ProjectOf& project) {
    auto at = std::find(state.order.begin(), state.order.end(), pane);
    // The pane must be in the order already and the new session must not be, or it would stand
    // there twice.
    if (at == state.order.end() || contains(state.order, session)) return std::nullopt;
    auto owner = project(pane);
    // Two sessions without a project would compare as equal, hence the separate test for an owner.
    // `project` must already know the new session, although the order does not hold it yet.
    if (project(session) != owner || !owner) return std::nullopt;

    // A pane standing alone becomes a tree with a fresh id, which is kept as the new row's id once
    // the split succeeds.
    auto tree = state.joined.tree(pane).value_or(PaneTree(Uuid::random(), Node::pane(pane), pane));
    Rect room = layout.main;
    auto window = windowShowing(state.windows, pane);
    if (window != state.windows.end()) {
        auto found = layout.windows.find(window->id);
        if (found == layout.windows.end()) return std::nullopt;
        room = found->second;
    }
    // The pane is tested at the size it has now, before the split.
    if (PaneFrames::open(pane, direction, tree, room, layout.cell, layout.chrome, layout.gutter) !=
        PaneFrames::OpenAnswer::available) {
        return std::nullopt;
    }
    if (!tree.open(session, pane, direction)) return std::nullopt;

    State candidate = state;
    // `at` belongs to the snapshot's vector, so its offset is carried over to the copy. A pane at
    // index 2 gets the new session at index 3.
    candidate.order.insert(candidate.order.begin() + (at - state.order.begin()) + 1, session);
    candidate.joined = replacing(state.joined, {pane}, tree);
    if (window != state.windows.end()) {
        // The same carrying over by offset, as `window` points into the snapshot. The shown panes
        // must grow here, or the window repair would find the row reaching outside the window and
        // drop it.
        auto& shown = candidate.windows[static_cast<std::size_t>(window - state.windows.begin())];
        shown.panes.insert(session);
        shown.focus = session;
    } else {
        candidate.selection = SidebarSelection::session(session);
    }
    return TreeChange(state, std::move(candidate), layout, project);
}

std::optional<TreeChange> TreeChange::joining(const Uuid& session, const State& state, const Layout& layout,
                                              const ProjectOf& project) {
    auto owner = project(session);
    if (!owner) return std::nullopt;
    std::vector<std::vector<Uuid>> lines;
    // Lines of other projects are left out, so the next line is the next one of this project, even
    // when foreign sessions stand between the two.
    for (auto& line : linePanes(state)) {
        if (project(line.front()) == owner) lines.push_back(std::move(line));
    }
    auto own = std::find_if(lines.begin(), lines.end(), [&](const auto& panes) { return contains(panes, session); });
    if (own == lines.end() || lines.size() < 2) return std::nullopt;
    auto index = static_cast<std::size_t>(own - lines.begin());
    // The last line turns to the one above. At least two lines exist at this point, so an index
    // without a successor is 1 or more and the subtraction cannot wrap around.
    auto neighbour = index + 1 < lines.size() ? index + 1 : index - 1;
    // Whichever line was asked for, the one earlier in the order goes left, so the session order
    // needs no change.
    const auto& earlier = lines[std::min(index, neighbour)];
    const auto& later = lines[std::max(index, neighbour)];
    auto both = concatenated(earlier, later);
    if (anyWindowShows(state.windows, both)) return std::nullopt;

    auto row = state.joined.tree(session);
    Uuid focus = row ? row->focus : session;
    // The selected session takes the focus if it is in either line; otherwise the asked row keeps
    // its own focus, or the session itself gets it.
    if (auto selected = selectedSession(state.selection); selected && contains(both, *selected)) focus = *selected;
    auto earlierRow = state.joined.tree(earlier.front());
    auto laterRow = state.joined.tree(later.front());
    // An existing row's id is kept, the asked line's before its neighbour's; a new id is made only
    // when both lines are single sessions.
    Uuid id = row ? row->id : earlierRow ? earlierRow->id : laterRow ? laterRow->id : Uuid::random();

    auto joined = pairedRows(state.joined, earlier, later, both, id, focus);
    if (!joined) return std::nullopt;
    State candidate = state;
    candidate.joined = std::move(*joined);
    return TreeChange(state, std::move(candidate), layout, project);
}

std::optional<TreeChange> TreeChange::closing(const Uuid& session, const State& state, const Layout& layout,
                                              const ProjectOf& project) {
    if (!contains(state.order, session)) return std::nullopt;
    State candidate = state;
    std::erase(candidate.order, session);
    auto row = state.joined.tree(session);
    if (!row) {
        if (selects(candidate.selection, session)) candidate.selection.reset();
        // A window that showed the session alone goes in the window repair.
        return TreeChange(state, std::move(candidate), layout, project);
    }
    auto remaining = row->removing(session);
    // A row of three closes up to two and keeps its place among the rows. A row of two leaves one
    // survivor, which is no row, so its tree is taken out without a replacement.
    candidate.joined = replacing(state.joined, {session}, asRow(remaining));
    if (selects(candidate.selection, session)) {
        // Selection follows the focus of what is left of the row, so closing the selected pane
        // keeps its row in view.
        candidate.selection = remaining ? std::optional(SidebarSelection::session(remaining->focus)) : std::nullopt;
    }
    for (auto& window : candidate.windows) {
        if (!window.panes.erase(session)) continue;
        // Set here because the window repair would otherwise choose the first remaining session in
        // the order, which need not be the row's focus.
        if (remaining) window.focus = remaining->focus;
    }
    return TreeChange(state, std::move(candidate), layout, project);
}

std::optional<TreeChange> TreeChange::separating(const Uuid& session, const State& state, const Layout& layout,
                                                 const ProjectOf& project) {
    auto row = state.joined.tree(session);
    if (!row) return std::nullopt;
    auto remaining = row->removing(session);
    if (!remaining) return std::nullopt;
    auto owner = project(session);
    if (!owner) return std::nullopt;

    // The separated session stands in front of the row when it led it, behind it otherwise.
    bool led = row->panes().front() == session;
    auto left = remaining->panes();
    auto sequence = othersOfProject(state.order, *owner, {session}, project);
    // With the order A, B, C, D and a row of A, B, C, separating B anchors on C and gives A, C, B,
    // D. Separating A anchors on B and leaves the order as it was.
    auto anchor = std::find(sequence.begin(), sequence.end(), led ? left.front() : left.back());
    if (anchor == sequence.end()) return std::nullopt;
    sequence.insert(led ? anchor : anchor + 1, session);

    State candidate = state;
    candidate.joined = replacing(state.joined, {session}, asRow(remaining));
    candidate.order = refilling(state.order, *owner, sequence, project);
    auto window = windowShowing(candidate.windows, session);
    if (window != candidate.windows.end()) {
        // The session leaves the window along with the row, and the rest of the row stays there.
        // The selection is moved only if it was on the separated session.
        window->panes.erase(session);
        window->focus = remaining->focus;
        if (selects(candidate.selection, session)) candidate.selection = SidebarSelection::session(remaining->focus);
    } else {
        candidate.selection = SidebarSelection::session(session);
    }
    return TreeChange(state, std::move(candidate), layout, project);
}

std::optional<TreeChange> TreeChange::dropping(const Uuid& session, const Uuid& onto, const State& state,
                                               const Layout& layout, const std::optional<Uuid>& visiblePane,
                                               const ProjectOf& project) {
    if (session == onto) return std::nullopt;
    auto owner = project(session);
    if (!owner || project(onto) != owner) return std::nullopt;
    auto lines = linePanes(state);
    const auto* dragged = lineHolding(lines, session);
    const auto* target = lineHolding(lines, onto);
    // Both sessions must stand in a line, and in different ones: a line cannot be joined with
    // itself.
    if (!dragged || !target || dragged == target) return std::nullopt;

    auto sequence = othersOfProject(state.order, *owner, *dragged, project);
    // The target's first session is the anchor, whichever of its panes was dropped on. With lines
    // A, B C and D, dropping D onto C gives the order A, D, B, C.
    auto before = std::find(sequence.begin(), sequence.end(), target->front());
    if (before == sequence.end()) return std::nullopt;
    sequence.insert(before, dragged->begin(), dragged->end());
    auto both = concatenated(*dragged, *target);
    // Lines shown in a detached window are refused, as in joining.
    if (anyWindowShows(state.windows, both)) return std::nullopt;

    auto row = state.joined.tree(session);
    Uuid focus = row ? row->focus : session;
    // A selected session decides alone; the visible pane counts only without one.
    auto selected = selectedSession(state.selection);
    auto wanted = selected ? selected : visiblePane;
    // If the selected session is in neither line, the dragged line keeps its focus and the visible
    // pane is not consulted.
    if (wanted && contains(both, *wanted)) focus = *wanted;
    auto targetRow = state.joined.tree(target->front());
    Uuid id = row ? row->id : targetRow ? targetRow->id : Uuid::random();

    auto joined = pairedRows(state.joined, *dragged, *target, both, id, focus);
    if (!joined) return std::nullopt;
    State candidate = state;
    // The new sequence fills only this project's places, so sessions of other projects do not
    // move.
    candidate.order = refilling(state.order, *owner, sequence, project);
    candidate.joined = std::move(*joined);
    return TreeChange(state, std::move(candidate), layout, project);
}

} // namespace lumvane

std::size_t std::hash<lumvane::TreeChange::Window>::operator()(const lumvane::TreeChange::Window& window) const noexcept {
    // The panes are a set: their hashes are summed so that the order a set happens to keep
    // does not matter.
    std::size_t panes = 0;
    // The sum may wrap around, which is well defined for an unsigned type.
    for (const auto& pane : window.panes) panes += std::hash<lumvane::Uuid>{}(pane);
    std::size_t seed = 0;
    lumvane::hashCombine(seed, window.id);
    lumvane::hashCombine(seed, panes);
    lumvane::hashCombine(seed, window.focus);
    return seed;
}

std::size_t std::hash<lumvane::TreeChange::State>::operator()(const lumvane::TreeChange::State& state) const noexcept {
    std::size_t seed = state.order.size();
    // The order and the windows are folded in as they stand, which agrees with equality: it
    // compares both lists element by element.
    for (const auto& session : state.order) lumvane::hashCombine(seed, session);
    lumvane::hashCombine(seed, state.joined);
    lumvane::hashCombine(seed, state.selection);
    for (const auto& window : state.windows) lumvane::hashCombine(seed, window);
    return seed;
}
