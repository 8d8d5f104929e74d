/*
 * Keeps a tree's original copy beside a preview whose fractions are edited, and judges each move
 * against the preview laid out afresh in the geometry of the start. make resolves a pane to the
 * branch holding it, cycle and focus change the current path, and adjust turns a step into a
 * target for set, which limits it and writes it to the preview. These share refusal_, which hint
 * puts before the help line. changes compares the two trees when the edits are to be taken over.
 */
#include "LumvaneCore/Panes/PaneDividerEditing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumvane {

namespace {

// The branch at `path`, looked up in place: a copy of the node would not outlive the call.
const PaneTree::Node::Branch* branchAt(const PaneTree& tree, const PaneTree::Path& path) {
    const PaneTree::Node* node = &tree.root;
    for (auto child : path.children) {
        const auto* branch = node->asBranch();
        // The path asks for a child of a pane, so it does not fit this tree.
        if (!branch) return nullptr;
        node = child == PaneTree::Path::Child::first ? &branch->first() : &branch->second();
    }
    return node->asBranch();
}

// The upper limit is applied last and wins if the two ever cross, a case std::clamp leaves
// undefined.
double clamped(double value, const PaneFrames::Limits& limits) {
    return std::min(std::max(value, limits.lower), limits.upper);
}

// A divider whose fraction was never touched compares equal to itself, also when it is NaN.
bool sameFraction(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

PaneDividerEditing::PaneDividerEditing(const PaneTree& tree, const WindowRound::Window& host, std::uint64_t generation,
                                       PaneTree::Path path, const PaneFrames& frames)
    : host_(host), generation_(generation), original_(tree), preview_(tree), path_(std::move(path)),
      entryFrames_(frames) {
    refuseWhenStuck(frames);
}

std::optional<PaneDividerEditing> PaneDividerEditing::make(const PaneTree& tree, const Uuid& pane,
                                                           const WindowRound::Window& host, std::uint64_t generation,
                                                           const PaneFrames& frames) {
    auto path = tree.root.path(pane);
    // An empty path means the pane is the root; it has no branch above it, and pop_back needs an
    // element.
    if (!path || path->children.empty()) return std::nullopt;
    // Without its last step the path names the holding branch: first, second becomes first.
    path->children.pop_back();
    if (!frames.gutterAt(*path)) return std::nullopt;
    return PaneDividerEditing(tree, host, generation, std::move(*path), frames);
}

// The tree is compared with the original, not the preview, so unconfirmed moves do not end the
// match.
bool PaneDividerEditing::matches(const PaneTree& tree, const WindowRound::Window& host, std::uint64_t generation,
                                 const PaneFrames& frames) const {
    return original_ == tree && host_ == host && generation_ == generation && entryFrames_.room() == frames.room()
        && entryFrames_.cell() == frames.cell() && entryFrames_.chrome() == frames.chrome()
        && entryFrames_.gutter() == frames.gutter();
}

PaneFrames PaneDividerEditing::frames() const {
    return PaneFrames(preview_, entryFrames_.room(), entryFrames_.cell(), entryFrames_.chrome(), entryFrames_.gutter());
}

std::unordered_map<PaneTree::Path, double> PaneDividerEditing::changes() const {
    std::unordered_map<PaneTree::Path, double> changed;
    // The frames are held in a local because the loop refers to gutters stored inside them.
    auto placed = frames();
    for (const auto& gutter : placed.gutters()) {
        const auto* edited = branchAt(preview_, gutter.path);
        const auto* before = branchAt(original_, gutter.path);
        if (!edited || !before) continue;
        // Stored fractions are compared, not placed ones, so a divider drawn at its limit counts
        // as unchanged until set writes a new fraction.
        if (!sameFraction(edited->fraction, before->fraction)) changed.emplace(gutter.path, edited->fraction);
    }
    return changed;
}

std::optional<PaneTree::Direction> PaneDividerEditing::direction() const {
    auto placed = frames();
    const auto* gutter = placed.gutterAt(path_);
    if (!gutter) return std::nullopt;
    return gutter->direction;
}

std::string PaneDividerEditing::hint() const {
    // With no divider at the path, direction() is empty, compares unequal to down, and the
    // horizontal arrows are shown.
    std::string arrows = direction() == PaneTree::Direction::down ? "↑ / ↓" : "← / →";
    std::string help = arrows + " Adjust · Tab Next divider · Return Done · Esc Cancel";
    if (refusal_) return *refusal_ + " " + help;
    return help;
}

void PaneDividerEditing::cycle(bool backward) {
    auto placed = frames();
    std::vector<PaneTree::Path> paths;
    for (const auto& gutter : placed.gutters()) paths.push_back(gutter.path);
    auto found = std::find(paths.begin(), paths.end(), path_);
    if (found == paths.end()) return;
    auto count = paths.size();
    auto index = static_cast<std::size_t>(found - paths.begin());
    // Adding count before subtracting keeps the unsigned index from wrapping below zero: from
    // index 0 of 3, backward gives (0 + 3 - 1) % 3 = 2.
    path_ = paths[backward ? (index + count - 1) % count : (index + 1) % count];
    refuseWhenStuck(placed);
}

bool PaneDividerEditing::adjust(bool increasing, bool coarse) {
    const auto* branch = currentBranch();
    if (!branch) return refuse();
    auto limits = frames().fractionLimits(path_);
    if (!limits) return refuse();
    double step = coarse ? 0.05 : 0.01;
    // The step starts where the divider is drawn. With a placed fraction of 0.95 and an upper
    // limit of 0.8, a fine step back aims at 0.79; counted from 0.95 it would aim at 0.94 and be
    // held at 0.8.
    double from = clamped(PaneTree::placedFraction(branch->fraction), *limits);
    return set(increasing ? from + step : from - step);
}

bool PaneDividerEditing::set(double value) {
    if (!std::isfinite(value)) return refuse();
    auto limits = frames().fractionLimits(path_);
    if (!limits) return refuse();
    const auto* branch = currentBranch();
    if (!branch) return refuse();
    refusal_.reset();
    double target = clamped(value, *limits);
    double current = clamped(PaneTree::placedFraction(branch->fraction), *limits);
    // Pushing against a limit is no refusal, and the preview keeps its stored fraction. At 0.8
    // with an upper limit of 0.8, a request for 0.81 ends here.
    if (target == current) return false;
    return preview_.setFraction(target, path_);
}

bool PaneDividerEditing::focus(const PaneTree::Path& path) {
    auto placed = frames();
    if (!placed.gutterAt(path)) return false;
    path_ = path;
    refuseWhenStuck(placed);
    return true;
}

const PaneTree::Node::Branch* PaneDividerEditing::currentBranch() const {
    return branchAt(preview_, path_);
}

// Limits are absent when the two sides' minimums do not fit, and also when there is no divider at
// the path.
void PaneDividerEditing::refuseWhenStuck(const PaneFrames& frames) {
    if (frames.fractionLimits(path_)) refusal_.reset();
    else refusal_ = noRoom;
}

bool PaneDividerEditing::refuse() {
    refusal_ = noRoom;
    return false;
}

} // namespace lumvane
