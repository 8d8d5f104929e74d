/*
 * Finds, splits, removes and resizes panes in a tree of shared, immutable nodes. An edit first
 * finds the path of its target, then rebuilds the branches along that path and puts the result in
 * as the new root. The mutating methods change root and focus only after every check has passed,
 * so a refusal leaves the tree as it was. Searches go through the first side before the second,
 * which is also the pane order, so with duplicate ids the earliest pane is the one acted on.
 */
#include "LumvaneCore/Panes/PaneTree.h"

#include <algorithm>

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Foundation/RawValue.h"

namespace lumvane {

namespace {

using Child = PaneTree::Path::Child;

// What is left of a node once a pane is taken out of it, and the pane that stood next to the
// removed one, when the removal happened inside this node.
struct Removal {
    // Empty when the node was the removed pane itself, which tells the parent branch to collapse
    // into its other side.
    std::optional<PaneTree::Node> remaining;
    // Set by the branch that collapses and passed up unchanged by the branches above it.
    std::optional<Uuid> nearby;
};

std::optional<Uuid> firstPane(const PaneTree::Node& node) {
    auto panes = node.panes();
    if (panes.empty()) return std::nullopt;
    return panes.front();
}

std::optional<Uuid> lastPane(const PaneTree::Node& node) {
    auto panes = node.panes();
    if (panes.empty()) return std::nullopt;
    return panes.back();
}

// Recurses towards the pane, collapses its parent and rebuilds the branches above with their
// directions and fractions kept. With A beside a branch of B over C, removing B leaves A beside C
// with C nearby, and removing A leaves the branch of B and C with B nearby.
Removal removingPane(const PaneTree::Node& node, const Uuid& id) {
    if (const auto* pane = node.asPane()) {
        if (pane->id == id) return {};
        return {node, std::nullopt};
    }
    const auto& branch = *node.asBranch();
    auto rebuilt = [&](PaneTree::Node first, PaneTree::Node second) {
        return PaneTree::Node::branch(branch.direction, branch.fraction, std::move(first), std::move(second));
    };
    // The first side is asked first and returns, so a duplicate in the second side stays.
    if (branch.first().path(id)) {
        auto inner = removingPane(branch.first(), id);
        // The pane just after the removed one in pane order is the first of the second side.
        if (!inner.remaining) return {branch.second(), firstPane(branch.second())};
        return {rebuilt(std::move(*inner.remaining), branch.second()), inner.nearby};
    }
    if (branch.second().path(id)) {
        auto inner = removingPane(branch.second(), id);
        // Here the neighbour lies before the removed pane, so it is the last of the first side.
        if (!inner.remaining) return {branch.first(), lastPane(branch.first())};
        return {rebuilt(branch.first(), std::move(*inner.remaining)), inner.nearby};
    }
    // The id is on neither side, so the node comes back unchanged.
    return {node, std::nullopt};
}

bool holds(const std::vector<Uuid>& panes, const Uuid& id) {
    return std::find(panes.begin(), panes.end(), id) != panes.end();
}

// Appends to one shared list in pane order, which avoids joining a new list at each branch.
void appendPanes(const PaneTree::Node& node, std::vector<Uuid>& panes) {
    if (const auto* pane = node.asPane()) {
        panes.push_back(pane->id);
        return;
    }
    const auto& branch = *node.asBranch();
    appendPanes(branch.first(), panes);
    appendPanes(branch.second(), panes);
}

} // namespace

std::optional<PaneTree::Direction> PaneTree::direction(std::string_view raw) {
    return caseWithRawValue(allDirections, raw);
}

std::string_view rawValue(PaneTree::Direction direction) {
    switch (direction) {
    case PaneTree::Direction::right: return "right";
    case PaneTree::Direction::down: return "down";
    }
    return "right";
}

PaneTree::Path PaneTree::Path::appending(Child child) const {
    auto steps = children;
    steps.push_back(child);
    return Path(std::move(steps));
}

// Written out because a defaulted comparison would compare the shared pointers, and equal trees
// built separately would then differ. Comparing the nodes recurses through both sides.
bool operator==(const PaneTree::Node::Branch& a, const PaneTree::Node::Branch& b) {
    return a.direction == b.direction && a.fraction == b.fraction && a.first() == b.first()
        && a.second() == b.second();
}

PaneTree::Node PaneTree::Node::pane(Uuid id) {
    return {Pane{id}};
}

// Takes any fraction without checking it. Both sides are always allocated, which is what lets
// first() and second() dereference without a test.
PaneTree::Node PaneTree::Node::branch(Direction direction, double fraction, Node first, Node second) {
    return {Branch{direction, fraction, std::make_shared<const Node>(std::move(first)),
                   std::make_shared<const Node>(std::move(second))}};
}

std::vector<Uuid> PaneTree::Node::panes() const {
    std::vector<Uuid> panes;
    appendPanes(*this, panes);
    return panes;
}

int PaneTree::Node::depth() const {
    const auto* branch = asBranch();
    if (!branch) return 0;
    return 1 + std::max(branch->first().depth(), branch->second().depth());
}

// Searches depth first and builds the path while returning from the recursion.
std::optional<PaneTree::Path> PaneTree::Node::path(const Uuid& id) const {
    if (const auto* pane = asPane()) {
        if (pane->id == id) return Path();
        return std::nullopt;
    }
    const auto& branch = *asBranch();
    auto step = Child::first;
    auto below = branch.first().path(id);
    if (!below) {
        step = Child::second;
        below = branch.second().path(id);
    }
    if (!below) return std::nullopt;
    // The deeper steps are already in the list, so this one goes in front: a pane that is first
    // within the root's second side gives second, then first.
    below->children.insert(below->children.begin(), step);
    return below;
}

// Walks by pointer and copies only the node it ends at; the copy still shares its sides with this
// tree. A path that continues below a pane gives none.
std::optional<PaneTree::Node> PaneTree::Node::node(const Path& path) const {
    const Node* current = this;
    for (auto step : path.children) {
        const auto* branch = current->asBranch();
        if (!branch) return std::nullopt;
        current = step == Child::first ? &branch->first() : &branch->second();
    }
    return *current;
}

// Each level takes one step off the path and rebuilds its own branch around the changed side. The
// other side is copied as a single node whose own sides stay shared.
std::optional<PaneTree::Node> PaneTree::Node::replacing(const Path& path, const Node& node) const {
    if (path.children.empty()) return node;
    const auto* branch = asBranch();
    if (!branch) return std::nullopt;
    Path rest(std::vector<Child>(path.children.begin() + 1, path.children.end()));
    bool intoFirst = path.children.front() == Child::first;
    auto side = (intoFirst ? branch->first() : branch->second()).replacing(rest, node);
    if (!side) return std::nullopt;
    if (intoFirst) return Node::branch(branch->direction, branch->fraction, std::move(*side), branch->second());
    return Node::branch(branch->direction, branch->fraction, branch->first(), std::move(*side));
}

PaneTree::PaneTree(Uuid id, Node root, Uuid focus) : id(id), root(std::move(root)), focus(focus) {
    // Reads the member, since the parameter of the same name has been moved from.
    auto panes = this->root.panes();
    if (!holds(panes, focus) && !panes.empty()) this->focus = panes.front();
}

bool PaneTree::select(const Uuid& session) {
    if (!holds(panes(), session)) return false;
    focus = session;
    return true;
}

bool PaneTree::open(const Uuid& session, const Uuid& existing, Direction direction) {
    if (holds(panes(), session)) return false;
    auto path = root.path(existing);
    // The path's length is the pane's depth, and splitting puts both panes one step deeper: depth
    // 63 may still split into 64, depth 64 may not.
    if (!path || path->children.size() >= static_cast<std::size_t>(maximumDepth)) return false;
    auto split = Node::branch(direction, 0.5, Node::pane(existing), Node::pane(session));
    auto replaced = root.replacing(*path, split);
    if (!replaced) return false;
    root = std::move(*replaced);
    focus = session;
    return true;
}

// A session that is not in the tree gives back an equal tree, not none.
std::optional<PaneTree> PaneTree::removing(const Uuid& session) const {
    auto removal = removingPane(root, session);
    if (!removal.remaining) return std::nullopt;
    auto candidate = focus;
    // Nearby is empty here only when the session was not found, and the first pane then takes the
    // focus.
    if (focus == session) candidate = removal.nearby ? *removal.nearby : firstPane(*removal.remaining).value_or(focus);
    return PaneTree(id, std::move(*removal.remaining), candidate);
}

bool PaneTree::setFraction(double fraction, const Path& path) {
    // Negated as a whole so that NaN, which fails both comparisons, is refused too.
    if (!(fraction > 0 && fraction < 1)) return false;
    auto node = root.node(path);
    if (!node || !node->asBranch()) return false;
    const auto& branch = *node->asBranch();
    auto replaced = root.replacing(path, Node::branch(branch.direction, fraction, branch.first(), branch.second()));
    if (!replaced) return false;
    root = std::move(*replaced);
    return true;
}

} // namespace lumvane

std::size_t std::hash<lumvane::PaneTree::Path>::operator()(const lumvane::PaneTree::Path& path) const noexcept {
    // Starting from the length mixes the depth into the hash as well as the steps.
    std::size_t seed = path.children.size();
    for (auto child : path.children) lumvane::hashCombine(seed, static_cast<int>(child));
    return seed;
}

std::size_t std::hash<lumvane::PaneTree::Node>::operator()(const lumvane::PaneTree::Node& node) const noexcept {
    // The variant's index tells a pane from a branch. The sides are hashed by content, as equality
    // compares them, so equal trees hash alike even when they share no nodes.
    std::size_t seed = node.value.index();
    if (const auto* pane = node.asPane()) {
        lumvane::hashCombine(seed, pane->id);
        return seed;
    }
    const auto& branch = *node.asBranch();
    lumvane::hashCombine(seed, static_cast<int>(branch.direction));
    lumvane::hashCombine(seed, branch.fraction);
    lumvane::hashCombine(seed, branch.first());
    lumvane::hashCombine(seed, branch.second());
    return seed;
}

std::size_t std::hash<lumvane::PaneTree>::operator()(const lumvane::PaneTree& tree) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, tree.id);
    lumvane::hashCombine(seed, tree.root);
    lumvane::hashCombine(seed, tree.focus);
    return seed;
}
