#pragma once

#include <optional>
#include <string>

#include "LumvaneCore/Panes/PaneFrames.h"
#include "LumvaneCore/Panes/PaneTree.h"

namespace lumvane {

// The read-out of one divider for assistive technology: its direction, its place and limits in
// percent of the length its two sides share, a spoken value and the refusal. Made afresh each
// time it is asked for.
struct PaneDividerReading {
    PaneTree::Direction direction = PaneTree::Direction::right;
    double value = 0;               // 0 to 100
    std::optional<double> minimum;  // none when the divider cannot move
    std::optional<double> maximum;

    // None when the frames have no gutter or no region at `path`.
    static std::optional<PaneDividerReading> make(const PaneTree::Path& path, const PaneFrames& frames);

    // "Left 50 percent", "Top 33 percent": the share of the left or upper side, to the whole percent.
    std::string valueDescription() const;
    std::optional<std::string> refusal() const;

    friend bool operator==(const PaneDividerReading&, const PaneDividerReading&) = default;
};

} // namespace lumvane
