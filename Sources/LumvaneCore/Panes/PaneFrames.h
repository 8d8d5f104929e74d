#pragma once

#include <array>
#include <optional>
#include <unordered_map>
#include <vector>

#include "LumvaneCore/Panes/PaneTree.h"
#include "LumvaneCore/Foundation/Rect.h"
#include "LumvaneCore/Foundation/Size.h"
#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// The whole-point frames of a pane tree in a room: each pane's card and terminal, each branch's
// gutter, each node's region and minimum size, and the geometric questions asked of them. Built
// in one go and never edited. y grows downward: the first side of a `down` branch is the upper
// one, and the heading `up` looks toward smaller y.
class PaneFrames {
public:
    // The space a pane card takes around its terminal, in points.
    struct Chrome {
        double left = 0;
        double right = 0;
        double top = 0;
        double bottom = 0;

        static constexpr Chrome zero() { return {}; }
        friend bool operator==(const Chrome&, const Chrome&) = default;
    };

    // The gap between the two sides of a branch, where its divider is.
    struct Gutter {
        PaneTree::Path path;
        PaneTree::Direction direction = PaneTree::Direction::right;
        Rect rect;
        friend bool operator==(const Gutter&, const Gutter&) = default;
    };

    enum class OpenAnswer { available, tooNarrow, tooShort };
    static constexpr std::array allOpenAnswers{OpenAnswer::available, OpenAnswer::tooNarrow, OpenAnswer::tooShort};

    // The closed range of fractions a divider may take.
    struct Limits {
        double lower = 0;
        double upper = 1;
        friend bool operator==(const Limits&, const Limits&) = default;
    };

    enum class Heading { left, right, up, down };
    static constexpr std::array allHeadings{Heading::left, Heading::right, Heading::up, Heading::down};

    // A cell whose width or height is not finite or not positive, and chrome insets or a gutter
    // that are negative or not finite, are replaced by harmless values first (see the .cpp), so
    // that no frame, minimum or limit is ever NaN or infinite.
    PaneFrames(const PaneTree& tree, Rect room, Size cell, Chrome chrome, double gutter);

    // Whether `pane` has room to be split in `direction`; `cell` overrides the frames' own.
    OpenAnswer open(const Uuid& pane, PaneTree::Direction direction, std::optional<Size> cell = std::nullopt) const;
    static OpenAnswer open(const Uuid& pane, PaneTree::Direction direction, const PaneTree& tree, Rect room,
                           Size cell, Chrome chrome, double gutter);

    // The fractions the branch at `path` may take without squeezing either side below its
    // minimum; none when it cannot move at all or there is no such branch.
    std::optional<Limits> fractionLimits(const PaneTree::Path& path) const;
    // The fraction the branch at `path` gets when its first side is made `firstExtent` long,
    // kept inside the limits.
    std::optional<double> releasedFraction(const PaneTree::Path& path, double firstExtent) const;
    // The pane next to `pane` in `heading`: the nearest one sharing at least a point of edge.
    std::optional<Uuid> neighbour(const Uuid& pane, Heading heading) const;

    // The gutter of the branch at `path`; null when there is none.
    const Gutter* gutterAt(const PaneTree::Path& path) const;
    // Along the split axis of the branch at `path`: the length its two sides share (its region
    // less the gutter), and the length of its first side. None without a gutter or a region there.
    std::optional<double> sharedLength(const PaneTree::Path& path) const;
    std::optional<double> firstLength(const PaneTree::Path& path) const;

    const Rect& room() const { return room_; }
    const Size& cell() const { return cell_; }
    const Chrome& chrome() const { return chrome_; }
    double gutter() const { return gutter_; }
    const std::vector<Uuid>& order() const { return order_; }
    const std::unordered_map<Uuid, Rect>& panes() const { return panes_; }
    const std::unordered_map<Uuid, Rect>& terminals() const { return terminals_; }
    const std::vector<Gutter>& gutters() const { return gutters_; }
    const std::unordered_map<PaneTree::Path, Size>& minimums() const { return minimums_; }
    const std::unordered_map<PaneTree::Path, Rect>& regions() const { return regions_; }
    // At least 20 columns by 6 rows of terminal plus the chrome, rounded up.
    Size paneMinimum() const { return minimumPane(cell_); }

    friend bool operator==(const PaneFrames&, const PaneFrames&) = default;

private:
    Size minimumPane(Size cell) const;
    Size measure(const PaneTree::Node& node, const PaneTree::Path& path);
    void place(const PaneTree::Node& node, const PaneTree::Path& path, Rect region);
    void placePane(const Uuid& session, Rect region);
    void placeBranch(const PaneTree::Node::Branch& branch, const PaneTree::Path& path, Rect region);

    Rect room_;
    Size cell_;
    Chrome chrome_;
    double gutter_ = 0;
    std::vector<Uuid> order_;
    std::unordered_map<Uuid, Rect> panes_;
    std::unordered_map<Uuid, Rect> terminals_;
    std::vector<Gutter> gutters_;
    std::unordered_map<PaneTree::Path, Size> minimums_;
    std::unordered_map<PaneTree::Path, Rect> regions_;
};

} // namespace lumvane
