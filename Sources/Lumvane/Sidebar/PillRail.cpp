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

Rect columnPill(const Gtk::Widget& view) {
    bool floating = false;
    for (const Gtk::Widget* above = view.get_parent(); above != nullptr && !floating; above = above->get_parent())
        floating = above->has_css_class(floatingListClass);
    return columnPill({0, 0, static_cast<double>(view.get_width()), static_cast<double>(view.get_height())}, floating);
}

} // namespace lumvane
