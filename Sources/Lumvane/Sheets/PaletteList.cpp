/*
 * Shows a long list of rows with views only for those in sight, reusing them as the list scrolls.
 * Callers change the state (heights, selection, pending scrolls) and ask for a layout;
 * `size_allocate_vfunc` then does the real work of settling the offset, releasing and filling
 * views and placing them. `views_` owns every view made, `shown_` names those now on a row, and
 * `pools_` holds the idle ones by kind. A view is filled when it takes a row, so changed content
 * needs `reload` or `remeasure` to appear.
 */
#include "Lumvane/Sheets/PaletteList.h"

#include "Lumvane/Sheets/PaletteRowCell.h"

#include <algorithm>
#include <cmath>

#include <gtkmm/gestureclick.h>

namespace lumvane {

PaletteList::PaletteList() : Glib::ObjectBase("LumvanePaletteList") {
    set_focusable(false);
    set_can_focus(false);
    set_overflow(Gtk::Overflow::HIDDEN);
    property_vadjustment().signal_changed().connect([this] {
        // The adjustment can be exchanged for another, so the old one's signal is dropped before
        // the new one is followed. Scrolling changes only which rows stand where, hence a new
        // allocation and no new measure.
        scrolled_.disconnect();
        if (const auto held = adjustment())
            scrolled_ = held->signal_value_changed().connect([this] { queue_allocate(); });
        queue_allocate();
    });
    auto press = Gtk::GestureClick::create();
    press->signal_pressed().connect([this](int presses, double, double y) {
        // The press is given from the top of the visible part; adding the offset turns it into a
        // place in the whole list.
        if (const auto row = rowAt(y + offset()); row && onPress)
            onPress(*row, presses);
    });
    add_controller(press);
}

PaletteList::~PaletteList() {
    scrolled_.disconnect();
    // The views were parented by hand, so they must be detached by hand before the list widget is
    // finalized.
    for (auto& view : views_)
        view->unparent();
}

void PaletteList::reload(std::vector<Kind> kinds, std::vector<double> heights) {
    kinds_ = std::move(kinds);
    select(std::nullopt);
    // Pending scrolls name rows of the old content and would land on unrelated rows of the new.
    // `kinds` needs an entry for each row, as the layout indexes it unchecked.
    scrolls_.clear();
    remeasure(std::move(heights));
}

void PaletteList::remeasure(std::vector<double> heights) {
    heights_ = std::move(heights);
    // Running sums with one entry more than there are rows: heights 40, 40, 60 give tops 0, 40,
    // 80, 140. Selection and pending scrolls are kept here.
    tops_.assign(1, 0);
    for (double height : heights_)
        tops_.push_back(tops_.back() + height);
    refill_ = true;
    queue_resize();
}

std::optional<int> PaletteList::rowAt(double y) const {
    if (y < 0 || y >= totalHeight())
        return std::nullopt;
    // The first top beyond `y` belongs to the row after the one wanted. With tops 0, 40, 80, 140,
    // a `y` of 40 finds index 2 and so row 1: a shared edge belongs to the lower row, and a row of
    // no height is never hit.
    const auto after = std::upper_bound(tops_.begin(), tops_.end(), y);
    return static_cast<int>(after - tops_.begin()) - 1;
}

void PaletteList::select(std::optional<int> row) {
    if (row && (*row < 0 || *row >= rowCount()))
        row.reset();
    selected_ = row;
    // Only rows in sight have views to update; the others get their state when the layout gives
    // them one.
    for (const Shown& shown : shown_)
        shown.view->setSelected(shown.row == selected_);
}

Glib::RefPtr<Gtk::Adjustment> PaletteList::adjustment() const {
    return const_cast<PaletteList*>(this)->property_vadjustment().get_value();
}

double PaletteList::offset() const {
    const auto held = adjustment();
    return held ? held->get_value() : 0;
}

void PaletteList::reveal(int row) {
    // Only noted here, since the offset depends on the visible height, which the next allocation
    // brings.
    scrolls_.emplace_back(row, false);
    queue_allocate();
}

void PaletteList::scrollToTop(int row) {
    scrolls_.emplace_back(row, true);
    queue_allocate();
}

double PaletteList::scrolled(double value, double page) const {
    // Requests apply in order, each to the value the last one left. With rows of 40, a page of 100
    // and value 0, revealing row 3 (120 to 160) gives 160 - 100 = 60; a row fully in sight changes
    // nothing.
    for (const auto& [row, toTop] : scrolls_) {
        if (row < 0 || row >= rowCount())
            continue;
        if (toTop || top(row) < value)
            value = top(row);
        else if (top(row) + height(row) > value + page)
            value = top(row) + height(row) - page;
    }
    // The inner max keeps the upper bound from falling below 0 when the list is shorter than the
    // page.
    return std::clamp(value, 0.0, std::max(0.0, totalHeight() - page));
}

PaletteRowView* PaletteList::viewOf(int row) const {
    for (const Shown& shown : shown_)
        if (shown.row == row)
            return shown.view;
    return nullptr;
}

std::size_t PaletteList::madeViews() const { return views_.size(); }

Gtk::SizeRequestMode PaletteList::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::CONSTANT_SIZE; }

void PaletteList::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural, int& minimumBaseline,
                                int& naturalBaseline) const {
    // A minimum of 0 lets the list be given less than its content, which is what makes it scroll.
    minimum = 0;
    natural = orientation == Gtk::Orientation::VERTICAL ? static_cast<int>(std::ceil(totalHeight())) : 0;
    minimumBaseline = naturalBaseline = -1;
}

PaletteRowView& PaletteList::take(Kind kind) {
    // A kind is used directly as an index, so it must not be negative. `release` relies on the
    // pool having been made here.
    if (static_cast<std::size_t>(kind) >= pools_.size())
        pools_.resize(kind + 1);
    auto& pool = pools_[kind];
    if (!pool.empty()) {
        PaletteRowView* view = pool.back();
        pool.pop_back();
        view->set_child_visible(true);
        return *view;
    }
    views_.push_back(std::make_unique<PaletteRowView>(makeCell(kind)));
    PaletteRowView& made = *views_.back();
    // The kind travels with the view as a number stored in a pointer, so that `release` can find
    // the right pool without the row, which may be gone by then.
    made.set_data("lumvane-row-kind", reinterpret_cast<void*>(static_cast<std::intptr_t>(kind)));
    made.set_parent(*this);
    return made;
}

void PaletteList::release(Shown shown) {
    // An idle view remains a child of the list and is merely not drawn, which spares making and
    // parenting it again.
    shown.view->set_child_visible(false);
    shown.view->setSelected(false);
    const auto kind = static_cast<Kind>(reinterpret_cast<std::intptr_t>(shown.view->get_data("lumvane-row-kind")));
    pools_[kind].push_back(shown.view);
}

void PaletteList::size_allocate_vfunc(int width, int height, int) {
    // The pending scrolls land on the height the list has now; setting the value here asks for no
    // second layout.
    double from = scrolled(offset(), height);
    scrolls_.clear();
    if (const auto held = adjustment()) {
        // Without the block, configuring the adjustment would ask for another allocation from
        // within this one.
        scrolled_.block();
        held->configure(from, 0, totalHeight(), PaletteRowCell::rowHeight, height * 0.9, height);
        scrolled_.unblock();
        // Read back because the adjustment may have clamped the value; the rows must match what it
        // now holds.
        from = held->get_value();
    }
    const double to = from + height;
    // Rows that left the view go back to their pools; after a reload every row is filled anew.
    std::vector<Shown> kept;
    for (const Shown& shown : shown_) {
        // The row count is tested before `top`, so no row past the end is looked up. A row that
        // only touches an edge of the view is out.
        const bool inView = !refill_ && shown.row < rowCount() && top(shown.row) < to &&
                            top(shown.row) + this->height(shown.row) > from;
        if (inView)
            kept.push_back(shown);
        else
            release(shown);
    }
    refill_ = false;
    // Released views are in their pools before any are taken, so a row scrolling in can reuse the
    // view of one that just left.
    shown_ = std::move(kept);
    const auto first = rowAt(std::max(0.0, from));
    // An empty list has no first row, and starting at the row count then skips the loop.
    for (int row = first.value_or(rowCount()); row < rowCount() && top(row) < to; ++row) {
        if (viewOf(row) != nullptr)
            continue;
        PaletteRowView& view = take(kinds_[row]);
        if (fillCell)
            fillCell(view.cell(), row);
        view.setSelected(row == selected_);
        shown_.push_back({row, &view});
    }
    // Kept rows are placed again too, as a scroll moves them all. The offset is rounded to whole
    // pixels: top 80 at offset 33.4 gives 47.
    for (const Shown& shown : shown_) {
        const graphene_point_t origin =
            GRAPHENE_POINT_INIT(0.f, static_cast<float>(std::round(top(shown.row) - from)));
        GskTransform* place = gsk_transform_translate(nullptr, &origin);
        // The allocation takes over the transform, so it is not released here. `this->height` is
        // the row's height, as the parameter hides the method.
        gtk_widget_allocate(GTK_WIDGET(shown.view->gobj()), width,
                            static_cast<int>(std::lround(this->height(shown.row))), -1, place);
    }
}

} // namespace lumvane
