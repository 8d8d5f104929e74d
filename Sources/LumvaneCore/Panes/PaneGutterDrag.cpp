/*
 * Turns a drag into fractions by adding the pointer's movement since the press to the first side's
 * length at the press, and leaves the clamping to the frames.
 */
#include "LumvaneCore/Panes/PaneGutterDrag.h"

namespace lumvane {

std::optional<PaneGutterDrag> PaneGutterDrag::make(const Uuid& tree, const PaneTree::Path& path,
                                                   std::uint64_t generation, const PaneFrames& frames, Point pointer) {
    auto extent = frames.firstLength(path);
    if (!extent) return std::nullopt;
    // firstLength gave a value, so a gutter exists here and gutterAt is not null.
    return PaneGutterDrag{tree, path, generation, frames.gutterAt(path)->direction, pointer, *extent};
}

std::optional<double> PaneGutterDrag::fraction(Point point, const Uuid& tree, std::uint64_t generation,
                                               const PaneFrames& frames) const {
    if (tree != this->tree || generation != this->generation) return std::nullopt;
    // Pressed at x 310 with an extent of 300, a pointer at 350 asks for 340.
    double movement = direction == PaneTree::Direction::right ? point.x - pointer.x : point.y - pointer.y;
    return frames.releasedFraction(path, extent + movement);
}

} // namespace lumvane
