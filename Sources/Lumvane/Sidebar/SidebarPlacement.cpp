/*
 * Walks the groups once from top to bottom with a running y and records the frames of each; line()
 * uses the same pitch for rows inside a sheet.
 */
#include "Lumvane/Sidebar/SidebarPlacement.h"

namespace lumvane {

namespace {

constexpr double linePitch = 26;
constexpr double groupGap = 6;

} // namespace

SidebarPlacement::SidebarPlacement(const std::vector<Group>& from, double width, InterfaceScale scale) {
    const double pitch = scale.scaled(linePitch);
    const double gap = scale.scaled(groupGap);
    double y = gap;
    for (std::size_t index = 0; index < from.size(); ++index) {
        if (index >= 1)
            y += gap;
        Frames frames;
        frames.header = {0, y, width, pitch};
        y += pitch;
        const double full = pitch * static_cast<double>(from[index].lines);
        const double closure = from[index].closure;
        // Three lines of 26 at closure 0.5 make a full sheet of 78: the body is 39 high and the
        // sheet starts at -39, so its lower half shows.
        const double visible = full * (1 - closure);
        frames.body = {0, y, width, visible};
        frames.sheet = {0, -full * closure, width, full};
        y += visible;
        groups.push_back(frames);
    }
    height = y;
}

Rect SidebarPlacement::line(std::size_t index, double width, InterfaceScale scale) {
    const double pitch = scale.scaled(linePitch);
    return {0, pitch * static_cast<double>(index), width, pitch};
}

} // namespace lumvane
