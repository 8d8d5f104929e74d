/*
 * Lays a pane tree out in a room, all within the constructor. measure goes from the leaves up and
 * records the minimum size of each subtree; place then goes from the root down, splits each region
 * by fraction and minimums, and records regions, gutters, panes and terminals. measure must run
 * first, because placeBranch looks up the minimums of both sides. The remaining methods read these
 * results: whether a pane can be split, how far a divider may move, and which pane lies next in a
 * heading.
 */
#include "LumvaneCore/Panes/PaneFrames.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumvane {

namespace {

using Child = PaneTree::Path::Child;
using Direction = PaneTree::Direction;

// No real screen comes near this many points. Every length is kept below it, so that sums and
// products of lengths over a whole tree stay finite.
constexpr double largestLength = 1e6;

double bounded(double value) {
    return std::clamp(value, -largestLength, largestLength);
}

// A length that must be positive, such as a cell's side: anything unusable becomes one point.
double positiveLength(double value) {
    if (!std::isfinite(value) || value <= 0) return 1;
    return std::min(value, largestLength);
}

// A length that may be zero, such as an inset or the gutter: anything unusable becomes zero.
double nonNegativeLength(double value) {
    if (!std::isfinite(value) || value < 0) return 0;
    return std::min(value, largestLength);
}

double coordinate(double value) {
    return std::isfinite(value) ? bounded(value) : 0;
}

Size usableCell(Size cell) {
    return {positiveLength(cell.width), positiveLength(cell.height)};
}

PaneFrames::Chrome usableChrome(PaneFrames::Chrome chrome) {
    return {nonNegativeLength(chrome.left), nonNegativeLength(chrome.right), nonNegativeLength(chrome.top),
            nonNegativeLength(chrome.bottom)};
}

// The room snapped inward to whole points. A rectangle given with a negative extent spans from
// its far corner, as rectangles of the window system do.
Rect snappedRoom(Rect room) {
    double minX = coordinate(std::min(room.x, room.x + room.width));
    double minY = coordinate(std::min(room.y, room.y + room.height));
    double maxX = coordinate(std::max(room.x, room.x + room.width));
    double maxY = coordinate(std::max(room.y, room.y + room.height));
    double x = std::ceil(minX);
    double y = std::ceil(minY);
    // Snapping inward can cross the edges: 3.2 to 3.8 becomes 4 to 3, and the extent is held at
    // zero instead of -1.
    return {x, y, std::max(0.0, std::floor(maxX) - x), std::max(0.0, std::floor(maxY) - y)};
}

// A side's length floored to whole points. A share f × A comes out up to a rounding error below
// the whole number it stands for (15 / 22 × 22 is 14.999...), and a divider released at k points,
// whose fraction is k / A, must be placed at k again rather than one point short; so that error
// is forgiven before flooring.
double wholePoints(double length) {
    // The allowance is relative and tiny, about 1.3e-14 at 15, so a length of 14.99 still becomes
    // 14.
    return std::floor(length + std::abs(length) * 4 * std::numeric_limits<double>::epsilon());
}

double extent(Size size, Direction direction) {
    return direction == Direction::right ? size.width : size.height;
}

double extent(const Rect& rect, Direction direction) {
    return extent(rect.size(), direction);
}

} // namespace

// Room edges and gutter are made whole here and first sides are floored later, so dividers fall on
// whole points.
PaneFrames::PaneFrames(const PaneTree& tree, Rect room, Size cell, Chrome chrome, double gutter)
    : room_(snappedRoom(room)),
      cell_(usableCell(cell)),
      chrome_(usableChrome(chrome)),
      gutter_(std::ceil(nonNegativeLength(gutter))),
      order_(tree.panes()) {
    measure(tree.root, PaneTree::Path());
    place(tree.root, PaneTree::Path(), room_);
}

// Room for 20 by 6 cells plus the chrome. A cell of 8 by 17 with 4 points of chrome left and right
// and none above or below needs 168 by 102.
Size PaneFrames::minimumPane(Size cell) const {
    return {std::ceil(cell.width * 20 + chrome_.left + chrome_.right),
            std::ceil(cell.height * 6 + chrome_.top + chrome_.bottom)};
}

Size PaneFrames::measure(const PaneTree::Node& node, const PaneTree::Path& path) {
    Size minimum = paneMinimum();
    if (const auto* branch = node.asBranch()) {
        auto first = measure(branch->first(), path.appending(Child::first));
        auto second = measure(branch->second(), path.appending(Child::second));
        // Along the split the minimums add up with the gutter between them; across it the larger
        // one counts. Two panes of 168 by 102 side by side with a gutter of 6 need 342 by 102.
        if (branch->direction == Direction::right) {
            minimum = {first.width + gutter_ + second.width, std::max(first.height, second.height)};
        } else {
            minimum = {std::max(first.width, second.width), first.height + gutter_ + second.height};
        }
    }
    // Panes are recorded as well as branches, since placeBranch and fractionLimits look up both
    // children whatever they are.
    minimums_[path] = minimum;
    return minimum;
}

void PaneFrames::place(const PaneTree::Node& node, const PaneTree::Path& path, Rect region) {
    regions_[path] = region;
    if (const auto* pane = node.asPane()) {
        placePane(pane->id, region);
    } else {
        placeBranch(*node.asBranch(), path, region);
    }
}

void PaneFrames::placePane(const Uuid& session, Rect region) {
    panes_[session] = region;
    // Never narrower than two cells or lower than one row, even in a pane smaller than that.
    terminals_[session] = {std::ceil(region.minX() + chrome_.left), std::ceil(region.minY() + chrome_.top),
                           std::max(std::ceil(2 * cell_.width), std::floor(region.width - chrome_.left - chrome_.right)),
                           std::max(std::ceil(cell_.height), std::floor(region.height - chrome_.top - chrome_.bottom))};
}

void PaneFrames::placeBranch(const PaneTree::Node::Branch& branch, const PaneTree::Path& path, Rect region) {
    auto firstPath = path.appending(Child::first);
    auto secondPath = path.appending(Child::second);
    double length = extent(region, branch.direction);
    double minFirst = extent(minimums_.at(firstPath), branch.direction);
    double minSecond = extent(minimums_.at(secondPath), branch.direction);
    // A region shorter than the gutter is all gutter: with length 4 and gutter 6 the thickness is
    // 4 and both sides get nothing.
    double thickness = std::min(length, gutter_);
    double available = length - thickness;

    double first = 0;
    if (minFirst + minSecond > available) {
        // The minimums do not fit: share in proportion to them, whatever the fraction.
        first = minFirst * available / (minFirst + minSecond);
    } else {
        // With 394 available and minimums of 168, a fraction of 0.9 asks for 354.6 and is held at
        // 226.
        first = std::min(std::max(PaneTree::placedFraction(branch.fraction) * available, minFirst), available - minSecond);
    }
    // Minimums are whole numbers, so flooring cannot push a side that fits below its minimum. The
    // second side takes the remainder, so the two sides and the gutter fill the region exactly.
    first = wholePoints(first);
    double second = available - first;

    Rect firstRect, gutterRect, secondRect;
    if (branch.direction == Direction::right) {
        firstRect = {region.x, region.y, first, region.height};
        gutterRect = {region.x + first, region.y, thickness, region.height};
        secondRect = {region.x + first + thickness, region.y, second, region.height};
    } else {
        firstRect = {region.x, region.y, region.width, first};
        gutterRect = {region.x, region.y + first, region.width, thickness};
        secondRect = {region.x, region.y + first + thickness, region.width, second};
    }
    // Added before either side is placed, which gives gutters_ the pre-order that
    // PaneDividerEditing::cycle walks.
    gutters_.push_back({path, branch.direction, gutterRect});
    place(branch.first(), firstPath, firstRect);
    place(branch.second(), secondPath, secondRect);
}

// The pointer leads into gutters_, so it must not outlive these frames.
const PaneFrames::Gutter* PaneFrames::gutterAt(const PaneTree::Path& path) const {
    auto found = std::find_if(gutters_.begin(), gutters_.end(), [&](const Gutter& gutter) { return gutter.path == path; });
    return found == gutters_.end() ? nullptr : &*found;
}

// The pane must hold two minimum panes and a gutter along the split, and one minimum across it:
// 342 by 102 for a minimum of 168 by 102 and a gutter of 6, split to the right. A given cell
// replaces the stored one, while chrome and gutter stay. Width is tested first, so a pane failing
// both answers tooNarrow, as does an unknown pane.
PaneFrames::OpenAnswer PaneFrames::open(const Uuid& pane, Direction direction, std::optional<Size> cell) const {
    auto found = panes_.find(pane);
    if (found == panes_.end()) return OpenAnswer::tooNarrow;
    auto minimum = minimumPane(cell ? usableCell(*cell) : cell_);
    Size needed = direction == Direction::right ? Size{minimum.width + minimum.width + gutter_, minimum.height}
                                                : Size{minimum.width, minimum.height + minimum.height + gutter_};
    if (found->second.width < needed.width) return OpenAnswer::tooNarrow;
    if (found->second.height < needed.height) return OpenAnswer::tooShort;
    return OpenAnswer::available;
}

PaneFrames::OpenAnswer PaneFrames::open(const Uuid& pane, Direction direction, const PaneTree& tree, Rect room,
                                        Size cell, Chrome chrome, double gutter) {
    return PaneFrames(tree, room, cell, chrome, gutter).open(pane, direction);
}

std::optional<double> PaneFrames::sharedLength(const PaneTree::Path& path) const {
    const auto* gutter = gutterAt(path);
    auto region = regions_.find(path);
    if (!gutter || region == regions_.end()) return std::nullopt;
    double length = extent(region->second, gutter->direction);
    // Must match available in placeBranch, since fractions are shares of that length: a region of
    // 400 with a gutter of 6 shares 394.
    return length - std::min(length, gutter_);
}

std::optional<double> PaneFrames::firstLength(const PaneTree::Path& path) const {
    const auto* gutter = gutterAt(path);
    auto region = regions_.find(path);
    if (!gutter || region == regions_.end()) return std::nullopt;
    // Measured from the placed gutter, so it includes the flooring and limits that the stored
    // fraction does not show.
    if (gutter->direction == Direction::right) return gutter->rect.minX() - region->second.minX();
    return gutter->rect.minY() - region->second.minY();
}

std::optional<PaneFrames::Limits> PaneFrames::fractionLimits(const PaneTree::Path& path) const {
    auto available = sharedLength(path);
    auto first = minimums_.find(path.appending(Child::first));
    auto second = minimums_.find(path.appending(Child::second));
    if (!available || first == minimums_.end() || second == minimums_.end()) return std::nullopt;
    auto direction = gutterAt(path)->direction;
    double minFirst = extent(first->second, direction);
    double minSecond = extent(second->second, direction);
    // No limits when the minimums do not fit, because placeBranch then ignores the fraction; the
    // second test keeps zero out of the divisions.
    if (minFirst + minSecond > *available || *available <= 0) return std::nullopt;
    // With 394 shared and minimums of 168 the limits are about 0.426 and 0.574. With exactly 336
    // shared, both are 0.5.
    return Limits{minFirst / *available, (*available - minSecond) / *available};
}

std::optional<double> PaneFrames::releasedFraction(const PaneTree::Path& path, double firstExtent) const {
    if (!std::isfinite(firstExtent)) return std::nullopt;
    auto limits = fractionLimits(path);
    if (!limits) return std::nullopt;
    // The limits exist only where the shared length does.
    double available = *sharedLength(path);
    // Flooring makes the fraction stand for a whole point: a release at 197.7 of 394 gives 197 /
    // 394 = 0.5, which placeBranch puts at 197 again.
    return std::min(std::max(std::floor(firstExtent) / available, limits->lower), limits->upper);
}

// Takes the nearest pane in the heading, then the one sharing the longest edge, then the earlier
// in order_. Heading right from a pane spanning 0 to 100 in height, with equally near panes at 0
// to 60 and 66 to 100, the overlaps are 60 and 34 and the upper one wins. There is no wrapping: at
// the outer edge the answer is empty.
std::optional<Uuid> PaneFrames::neighbour(const Uuid& pane, Heading heading) const {
    auto origin = panes_.find(pane);
    if (origin == panes_.end()) return std::nullopt;
    const Rect& from = origin->second;
    std::optional<Uuid> best;
    double bestDistance = 0;
    double bestOverlap = 0;
    for (const auto& candidate : order_) {
        auto found = panes_.find(candidate);
        if (candidate == pane || found == panes_.end()) continue;
        const Rect& to = found->second;
        double distance = 0;
        double overlap = 0;
        switch (heading) {
        // The distance runs between the facing edges, so it is the gutter's thickness for direct
        // neighbours and negative for a pane on the opposite side.
        case Heading::left: distance = from.minX() - to.maxX(); break;
        case Heading::right: distance = to.minX() - from.maxX(); break;
        case Heading::up: distance = from.minY() - to.maxY(); break;
        case Heading::down: distance = to.minY() - from.maxY(); break;
        }
        if (heading == Heading::left || heading == Heading::right) {
            overlap = std::min(from.maxY(), to.maxY()) - std::max(from.minY(), to.minY());
        } else {
            overlap = std::min(from.maxX(), to.maxX()) - std::max(from.minX(), to.minX());
        }
        // Requiring a full point of overlap leaves out panes that meet the origin only diagonally.
        if (distance < 0 || overlap < 1) continue;
        // Strict comparisons keep the earlier candidate on a complete tie, so the result does not
        // depend on the order of the map.
        if (!best || distance < bestDistance || (distance == bestDistance && overlap > bestOverlap)) {
            best = candidate;
            bestDistance = distance;
            bestOverlap = overlap;
        }
    }
    return best;
}

} // namespace lumvane
