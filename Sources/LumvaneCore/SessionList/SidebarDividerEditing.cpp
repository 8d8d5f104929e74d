/*
 * Holds one keyboard resize of the sidebar. The factory checks the layout and fixes the limits,
 * each key step becomes a width, and the setter clamps it before storing the preview. The starting
 * width is left alone by the steps, so it is there to go back to.
 */
#include "LumvaneCore/SessionList/SidebarDividerEditing.h"

#include <algorithm>
#include <cmath>

#include "LumvaneCore/SessionList/SidebarWidth.h"

namespace lumvane {

SidebarDividerEditing::SidebarDividerEditing(double width, Limits limits, double room, double height,
                                             std::uint64_t generation)
    : original_(width), preview_(width), limits_(limits), room_(room), height_(height), generation_(generation) {}

std::optional<SidebarDividerEditing> SidebarDividerEditing::make(double width, double room, double height,
                                                                 double detailMinimum, double divider,
                                                                 std::uint64_t generation) {
    if (!std::isfinite(width) || !std::isfinite(room) || room <= 0) return std::nullopt;
    double upper = room - detailMinimum - divider;
    // Also false for NaN: there is then no room for the narrowest column.
    if (!(upper >= SidebarWidth::Bounds::minimum)) return std::nullopt;
    Limits limits{SidebarWidth::Bounds::minimum, std::min(upper, SidebarWidth::Bounds::maximum)};
    return SidebarDividerEditing(width, limits, room, height, generation);
}

Rect SidebarDividerEditing::indicatorFrame(Rect sidebar, Rect room, double cardInset) {
    // With an inset of 8 and a sidebar ending at 240 the bar runs from 245 to 251, centred on the
    // edge at 248.
    return {cardInset + sidebar.maxX() - 3, room.minY() + 8, 6, std::max(0.0, room.height - 16)};
}

bool SidebarDividerEditing::matches(double room, double height, std::uint64_t generation) const {
    return room == room_ && height == height_ && generation == generation_;
}

bool SidebarDividerEditing::adjust(bool increasing, bool coarse) {
    // A share of the room, not of the current width: 10 in a room of 1000, or 50 when coarse.
    double step = room_ * (coarse ? 0.05 : 0.01);
    return set(increasing ? preview_ + step : preview_ - step);
}

bool SidebarDividerEditing::set(double width) {
    if (!std::isfinite(width)) return false;
    // The preview starts unclamped, so a first step from outside the limits lands on a limit.
    double within = width <= limits_.lower ? limits_.lower : std::min(width, limits_.upper);
    if (within == preview_) return false;
    preview_ = within;
    return true;
}

} // namespace lumvane
