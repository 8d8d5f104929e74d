#include "LumvaneCore/Panes/JoinedRows.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

namespace {

using Node = PaneTree::Node;
using Reason = JoinedRows::Repair::Reason;

// Walks with its own stack rather than recursion: a damaged tree may be far deeper than any
// tree the program builds, and every recursive pass of the repair runs only after this one.
bool withinDepth(const Node& root) {
    std::vector<std::pair<const Node*, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        auto [node, level] = stack.back();
        stack.pop_back();
        if (level > PaneTree::maximumDepth) return false;
        if (const auto* branch = node->asBranch()) {
            stack.push_back({&branch->second(), level + 1});
            stack.push_back({&branch->first(), level + 1});
        }
    }
    return true;
}

// The node with only the panes `keep` accepts. A branch left with one side is replaced by that
// side; the first side is always pruned before the second, so `keep` meets the panes in pane order.
template <typename Keep>
std::optional<Node> pruning(const Node& node, Keep& keep) {
    if (const auto* pane = node.asPane()) {
        if (keep(pane->id)) return node;
        return std::nullopt;
    }
    const auto& branch = *node.asBranch();
    auto first = pruning(branch.first(), keep);
    auto second = pruning(branch.second(), keep);
    if (first && second) return Node::branch(branch.direction, branch.fraction, std::move(*first), std::move(*second));
    if (first) return first;
    return second;
}

bool isValidFraction(double fraction) {
    return fraction > 0 && fraction < 1;
}

// Every branch whose fraction is not strictly between 0 and 1 gets 0.5, reported in pre-order.
Node normalized(const Node& node, const Uuid& tree, std::vector<JoinedRows::Repair>& repairs) {
    const auto* branch = node.asBranch();
    if (!branch) return node;
    double fraction = branch->fraction;
    if (!isValidFraction(fraction)) {
        repairs.push_back({tree, Reason::invalidFraction});
        fraction = 0.5;
    }
    auto first = normalized(branch->first(), tree, repairs);
    auto second = normalized(branch->second(), tree, repairs);
    return Node::branch(branch->direction, fraction, std::move(first), std::move(second));
}

bool contains(const std::vector<Uuid>& panes, const Uuid& id) {
    return std::find(panes.begin(), panes.end(), id) != panes.end();
}

// The project most of the panes belong to; a tie goes to the project met first in pane order.
std::optional<Uuid> chosenProject(const std::vector<Uuid>& panes, const JoinedRows::ProjectOf& project) {
    std::vector<Uuid> projects;
    std::unordered_map<Uuid, int> counts;
    for (const auto& pane : panes) {
        if (auto owner = project(pane)) {
            projects.push_back(*owner);
            ++counts[*owner];
        }
    }
    int most = 0;
    for (const auto& [owner, count] : counts) most = std::max(most, count);
    auto chosen = std::find_if(projects.begin(), projects.end(), [&](const Uuid& owner) { return counts[owner] == most; });
    if (chosen == projects.end()) return std::nullopt;
    return *chosen;
}

// Whether the panes are consecutive sessions of their project in session order. Only the sessions
// from the first pane on are asked for their project, so a repair stays cheap with many sessions.
bool formsRun(const std::vector<Uuid>& panes, const std::vector<Uuid>& sessions, const Uuid& owner,
              const JoinedRows::ProjectOf& project) {
    auto session = std::find(sessions.begin(), sessions.end(), panes.front());
    if (session == sessions.end() || project(*session) != owner) return false;
    auto pane = panes.begin();
    for (; session != sessions.end() && pane != panes.end(); ++session) {
        if (project(*session) != owner) continue;
        if (*session != *pane) return false;
        ++pane;
    }
    return pane == panes.end();
}

// The focus the kept tree ends with: the tree's own focus carried through the removal of every
// pane that did not survive, or the first survivor when that lands outside them.
Uuid survivingFocus(const PaneTree& tree, const std::vector<Uuid>& survivors) {
    PaneTree carried = tree;
    for (const auto& pane : tree.panes()) {
        if (contains(survivors, pane)) continue;
        if (auto removed = carried.removing(pane)) carried = std::move(*removed);
    }
    return contains(survivors, carried.focus) ? carried.focus : survivors.front();
}

class Repairing {
public:
    Repairing(const std::vector<Uuid>& sessions, const JoinedRows::ProjectOf& project)
        : sessions_(sessions), live_(sessions.begin(), sessions.end()), project_(project) {}

    void repair(const PaneTree& tree);
    JoinedRows::Repaired result() && { return {JoinedRows(std::move(kept_)), std::move(repairs_)}; }

private:
    void report(const PaneTree& tree, Reason reason) { repairs_.push_back({tree.id, reason}); }
    std::optional<Node> presentAndUnique(const PaneTree& tree);

    const std::vector<Uuid>& sessions_;
    std::unordered_set<Uuid> live_;
    const JoinedRows::ProjectOf& project_;
    std::unordered_set<Uuid> seenTrees_;
    std::unordered_set<Uuid> claimed_;
    std::vector<JoinedRows::Repair> repairs_;
    std::vector<PaneTree> kept_;
};

std::optional<Node> Repairing::presentAndUnique(const PaneTree& tree) {
    // This tree's own panes apart from those of earlier trees, which are never copied.
    std::unordered_set<Uuid> taken;
    auto keep = [&](const Uuid& pane) {
        if (!live_.contains(pane) || !project_(pane)) {
            report(tree, Reason::missingPane);
            return false;
        }
        if (claimed_.contains(pane) || !taken.insert(pane).second) {
            report(tree, Reason::duplicatePane);
            return false;
        }
        return true;
    };
    return pruning(tree.root, keep);
}

void Repairing::repair(const PaneTree& tree) {
    if (!seenTrees_.insert(tree.id).second) return report(tree, Reason::duplicateTree);
    if (!withinDepth(tree.root)) return report(tree, Reason::depthBound);

    auto present = presentAndUnique(tree);
    if (!present) return report(tree, Reason::plainSurvivor);

    // Every pane present has a project, so there is always a chosen one and it keeps at least
    // one pane; the checks only guard against a project function that changes its answers.
    auto owner = chosenProject(present->panes(), project_);
    if (!owner) return report(tree, Reason::plainSurvivor);
    auto ownProject = [&](const Uuid& pane) {
        if (project_(pane) == owner) return true;
        report(tree, Reason::foreignProject);
        return false;
    };
    auto single = pruning(*present, ownProject);
    auto survivors = single ? single->panes() : std::vector<Uuid>();
    if (survivors.size() < 2) return report(tree, Reason::plainSurvivor);
    if (!formsRun(survivors, sessions_, *owner, project_)) return report(tree, Reason::brokenRun);

    auto root = normalized(*single, tree.id, repairs_);
    auto focus = survivingFocus(tree, survivors);
    if (focus != tree.focus) report(tree, Reason::invalidFocus);
    kept_.emplace_back(tree.id, std::move(root), focus);
    claimed_.insert(survivors.begin(), survivors.end());
}

} // namespace

std::optional<PaneTree> JoinedRows::tree(const Uuid& holding) const {
    for (const auto& candidate : trees) {
        if (contains(candidate.panes(), holding)) return candidate;
    }
    return std::nullopt;
}

bool JoinedRows::focus(const Uuid& session) {
    for (auto& candidate : trees) {
        if (!contains(candidate.panes(), session)) continue;
        bool changed = candidate.focus != session;
        (void)candidate.select(session);
        return changed;
    }
    return false;
}

JoinedRows::Repaired JoinedRows::repaired(const std::vector<Uuid>& sessions, const ProjectOf& project) const {
    Repairing repairing(sessions, project);
    for (const auto& candidate : trees) repairing.repair(candidate);
    return std::move(repairing).result();
}

} // namespace lumvane

std::size_t std::hash<lumvane::JoinedRows::Repair>::operator()(const lumvane::JoinedRows::Repair& repair) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, repair.tree);
    lumvane::hashCombine(seed, static_cast<int>(repair.reason));
    return seed;
}

std::size_t std::hash<lumvane::JoinedRows>::operator()(const lumvane::JoinedRows& rows) const noexcept {
    std::size_t seed = rows.trees.size();
    for (const auto& tree : rows.trees) lumvane::hashCombine(seed, tree);
    return seed;
}
