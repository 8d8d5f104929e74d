/*
 * Works out a list line's pill from its bounds and whether an ancestor carries floatingListClass,
 * and reports when its trailing edge moves.
 */
#include "Lumvane/Sidebar/PillRail.h"

#include <algorithm>

namespace lumvane {

bool PillRail::follow(Rect pill, Rect bounds) {
    const double now = pill.maxX() - bounds.maxX();
    if (now == end)
        return false;
    end = now;
    return true;
}

Rect columnPill(Rect bounds, bool floating) {
    const double trailing = floating ? 8 : 0;
    return {bounds.minX() + 8, bounds.minY() + 1, std::max(bounds.width - 8 - trailing, 0.0),
            std::max(bounds.height - 2, 0.0)};
}

bool isInTheFloatingList(const Gtk::Widget& view) {
    for (const Gtk::Widget* above = view.get_parent(); above != nullptr; above = above->get_parent())
        if (above->has_css_class(floatingListClass))
            return true;
    return false;
}

Rect columnPill(const Gtk::Widget& view) {
    return columnPill({0, 0, static_cast<double>(view.get_width()), static_cast<double>(view.get_height())},
                      isInTheFloatingList(view));
}

} // namespace lumvane
