#pragma once

#include <cstdint>
#include <optional>

#include "LumvaneCore/Foundation/Rect.h"

namespace lumvane {

// One keyboard edit of the sidebar column's width: the width it began at (Esc goes back to it),
// the width previewed, the limits and the layout it was made for.
class SidebarDividerEditing {
public:
    // A closed range of widths.
    struct Limits {
        double lower = 0;
        double upper = 0;
        friend bool operator==(const Limits&, const Limits&) = default;
    };

    static constexpr const char* hint = "← / → Adjust · Return Done · Esc Cancel";
    static constexpr const char* hiddenReason = "Show the sidebar to adjust its width.";

    // `room` is the whole split (column, divider and panes), `detailMinimum` the least width of
    // the pane side, `divider` the divider's thickness, `generation` the host's count of ended
    // edits. None when the width or room is unusable or the room cannot hold the narrowest column.
    static std::optional<SidebarDividerEditing> make(double width, double room, double height, double detailMinimum,
                                                     double divider, std::uint64_t generation);

    // Where the divider's focus ring is drawn: a bar 6 points wide across the card edge.
    static Rect indicatorFrame(Rect sidebar, Rect room, double cardInset);

    // The host ends the edit without keeping it once a layout no longer matches.
    bool matches(double room, double height, std::uint64_t generation) const;
    // One step of 1 % of the room, 5 % when coarse; false when the preview did not change.
    [[nodiscard]] bool adjust(bool increasing, bool coarse);
    // False when `width` is not finite or, within the limits, is the preview already.
    [[nodiscard]] bool set(double width);

    double original() const { return original_; }
    double preview() const { return preview_; }
    const Limits& limits() const { return limits_; }
    double room() const { return room_; }
    double height() const { return height_; }
    std::uint64_t generation() const { return generation_; }

private:
    SidebarDividerEditing(double width, Limits limits, double room, double height, std::uint64_t generation);

    double original_;
    double preview_;
    Limits limits_;
    double room_;
    double height_;
    std::uint64_t generation_;
};

} // namespace lumvane
