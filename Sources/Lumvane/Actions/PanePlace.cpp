/*
 * Works out where a pane action would act and changes nothing in doing so. place first turns away
 * the cases that have no row, then builds the row focused on the pane together with its frames. In
 * the main window it also looks for the neighbouring line the row could join; a session window's
 * context gets no neighbour.
 */
#include "Lumvane/Actions/PanePlace.h"

#include <algorithm>

#include "Lumvane/Windows/JoinedPaneView.h"

namespace lumvane {

namespace {

// A line without a tree becomes a tree of one pane, so callers treat a single session and a joined
// row alike.
PaneTree treeOf(const SessionList::Line& line) {
    return line.tree ? *line.tree : PaneTree(line.focus(), PaneTree::Node::pane(line.focus()), line.focus());
}

bool holdsADetachedPane(const PaneTree& tree, const DetachedSessions& detached) {
    const auto panes = tree.panes();
    return std::any_of(panes.begin(), panes.end(), [&](const Uuid& pane) { return detached.contains(pane); });
}

} // namespace

PaneTree PanePlace::rowHolding(const Uuid& pane, const JoinedRows& joined) {
    auto tree = joined.tree(pane);
    if (!tree)
        return PaneTree(pane, PaneTree::Node::pane(pane), pane);
    // The selection is made on a copy, so the row is focused on the pane for this question only
    // and the stored rows keep their own focus.
    static_cast<void>(tree->select(pane));
    return *tree;
}

// The project's next line below the pane's line, or the line above when the pane's is the
// group's last.
void PanePlace::addNeighbour(TreeAct::Context& context, const Uuid& pane, const Hosts& hosts) {
    context.neighbourInProject = true;
    for (const auto& group : hosts.mainList.groups) {
        const auto here = std::find_if(group.lines.begin(), group.lines.end(),
                                       [&](const SessionList::Line& line) { return line.holds(pane); });
        if (here == group.lines.end())
            continue;
        // In a group of lines A, B and C, a pane in A gets B, the line below; a pane in C, the
        // last, gets B with neighbourAbove true. A line alone in its group gets no neighbour.
        const bool last = std::next(here) == group.lines.end();
        if (last && here == group.lines.begin())
            return;
        const SessionList::Line& neighbour = last ? *std::prev(here) : *std::next(here);
        context.neighbour = treeOf(neighbour);
        context.neighbourAbove = last;
        context.neighbourDetached = holdsADetachedPane(*context.neighbour, hosts.detached);
        return;
    }
}

TreeAct::Place PanePlace::place(const std::optional<Uuid>& pane, const WindowRound::Window& host, bool hostIsGone,
                                const Hosts& hosts) {
    // The missing pane is tested first, so an invocation with neither pane nor window gives
    // nothing rather than a closed window.
    if (!pane)
        return TreeAct::Place::nothing();
    if (hostIsGone)
        return TreeAct::Place::closedWindow();
    const PaneTree tree = rowHolding(*pane, hosts.joined);
    const auto frames = hosts.frames ? hosts.frames(host, tree) : std::nullopt;
    if (const auto* window = host.asSession()) {
        // Before the session window has laid the row out, its frames are measured in an empty
        // rectangle; the main window falls back on mainRoom instead.
        TreeAct::Context context{tree, frames.value_or(PaneFrames(tree, Rect{}, hosts.cell, JoinedPaneView::chrome,
                                                                  JoinedPaneView::gutter))};
        context.detached = true;
        context.panelInFront = hosts.panelInFront;
        return TreeAct::Place::sessionWindow(window->id, std::move(context));
    }
    if (!host.isMain())
        return TreeAct::Place::nothing();
    TreeAct::Context context{
        tree, frames.value_or(PaneFrames(tree, hosts.mainRoom, hosts.cell, JoinedPaneView::chrome, JoinedPaneView::gutter))};
    // A pane asked about in the main window may still be shown in a window of its own, so the
    // record decides here, while the session window branch sets the flag outright.
    context.detached = hosts.detached.contains(*pane);
    context.panelInFront = hosts.panelInFront;
    addNeighbour(context, *pane, hosts);
    return TreeAct::Place::main(std::move(context));
}

} // namespace lumvane
