#pragma once

#include <cstdint>
#include <optional>

#include "LumvaneCore/Foundation/Point.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Panes/PaneFrames.h"
#include "LumvaneCore/Panes/PaneTree.h"

namespace lumvane {

// One pointer drag of the gutter between the two sides of a branch: where it began and how long
// the first side was then. Each later pointer position becomes the fraction the branch should
// take, always inside the branch's limits. Made at the press, dropped at the release.
struct PaneGutterDrag {
    Uuid tree;
    PaneTree::Path path;
    std::uint64_t generation = 0; // the showing view's generation when the drag began
    PaneTree::Direction direction = PaneTree::Direction::right;
    Point pointer;
    double extent = 0; // the first side's length when the drag began

    // None when the frames have no gutter or no region at `path`.
    static std::optional<PaneGutterDrag> make(const Uuid& tree, const PaneTree::Path& path, std::uint64_t generation,
                                              const PaneFrames& frames, Point pointer);

    // The fraction for the pointer at `point`, measured in the current frames; none when the tree
    // or the view changed under the drag, or the branch cannot move.
    std::optional<double> fraction(Point point, const Uuid& tree, std::uint64_t generation,
                                   const PaneFrames& frames) const;

    friend bool operator==(const PaneGutterDrag&, const PaneGutterDrag&) = default;
};

} // namespace lumvane
