/*
 * Holds an outgoing list still while it slides away. The constructor records where the column's
 * children stand and replaces the column's layout callback with one that puts them back there, so
 * later layout passes cannot rearrange them.
 */
#include "Lumvane/Sidebar/SidebarLeavingView.h"

namespace lumvane {

// The column's frame takes its size from the last allocation, so the column must have been laid
// out before it is handed over. It is also read through column_, which has to be initialised
// first.
SidebarLeavingView::SidebarLeavingView(std::unique_ptr<ManualLayout> column, double top,
                                       std::vector<std::unique_ptr<Gtk::Widget>> kept, double departure)
    : Glib::ObjectBase("LumvaneSidebarLeavingView"), column_(std::move(column)),
      columnFrame_{0, top, static_cast<double>(column_->get_width()), static_cast<double>(column_->get_height())},
      kept_(std::move(kept)), departure_(departure) {
    set_focusable(false);
    set_can_target(false);
    set_overflow(Gtk::Overflow::HIDDEN);
    gtk_accessible_update_state(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_STATE_HIDDEN, TRUE, -1);
    std::vector<std::pair<Gtk::Widget*, Rect>> frames;
    // Native children such as menus place themselves, so no frame is kept for them.
    for (Gtk::Widget* child = column_->get_first_child(); child != nullptr; child = child->get_next_sibling())
        if (!GTK_IS_NATIVE(child->gobj()))
            frames.emplace_back(child, frameOf(*child));
    column_->onLayout = [frames = std::move(frames)](double, double) {
        for (const auto& [child, frame] : frames)
            place(*child, frame);
    };
    add(*column_);
}

// The column goes first, so that the views it holds are out of it before they go.
SidebarLeavingView::~SidebarLeavingView() {
    column_->unparent();
    column_.reset();
    for (auto& view : kept_)
        view.reset();
}

double SidebarLeavingView::departureOf(const Gtk::Widget& view) {
    const auto* leaving = dynamic_cast<const SidebarLeavingView*>(&view);
    return leaving ? leaving->departure() : 0;
}

void SidebarLeavingView::layout(double, double) { place(*column_, columnFrame_); }

} // namespace lumvane
