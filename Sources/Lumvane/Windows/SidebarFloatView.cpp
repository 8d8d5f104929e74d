#include "Lumvane/Windows/SidebarFloatView.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/snapshot.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

GskRoundedRect outline(Size size) {
    GskRoundedRect rounded;
    const graphene_rect_t bounds = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(size.width), static_cast<float>(size.height));
    gsk_rounded_rect_init_from_rect(&rounded, &bounds, static_cast<float>(SidebarFloatView::radius));
    return rounded;
}

// The shadows fall outside the panel, which a clip of its own would cut away; the clip is its child.
void roundTheClip(Gtk::Widget& clip) {
    static const Glib::RefPtr<Gtk::CssProvider> rounding = [] {
        auto provider = Gtk::CssProvider::create();
        provider->load_from_data(".lumvane-float-clip { border-radius: 23px; }");
        return provider;
    }();
    clip.add_css_class("lumvane-float-clip");
    clip.get_style_context()->add_provider(rounding, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // Hidden overflow clips the drawing and keeps presses outside the rounded box from the content.
    clip.set_overflow(Gtk::Overflow::HIDDEN);
}

void shadow(const Glib::RefPtr<Gtk::Snapshot>& snapshot, const GskRoundedRect& shape, const SurfaceColour& colour,
            float dx, float dy, float blur) {
    gtk_snapshot_append_outset_shadow(snapshot->gobj(), &shape, Surfaces::colour(colour).gobj(), dx, dy, 0, blur);
}

} // namespace

SidebarFloatView::SidebarFloatView() {
    add(clip_);
    roundTheClip(clip_);
    DisplaySettings::shared().redraws(*this);
}

bool SidebarFloatView::insideTheOutline(Size size, Point point) {
    const GskRoundedRect shape = outline(size);
    const graphene_point_t at = GRAPHENE_POINT_INIT(static_cast<float>(point.x), static_cast<float>(point.y));
    return gsk_rounded_rect_contains_point(&shape, &at);
}

void SidebarFloatView::layout(double width, double height) { place(clip_, {0, 0, width, height}); }

bool SidebarFloatView::takes(Point point) const {
    const Size size{static_cast<double>(get_width()), static_cast<double>(get_height())};
    return point.y >= topInset && insideTheOutline(size, point);
}

bool SidebarFloatView::contains_vfunc(double x, double y) const { return takes({x, y}); }

// The clip stands at the panel's origin.
bool SidebarFloatView::Clip::contains_vfunc(double x, double y) const { return panel_.takes({x, y}); }

void SidebarFloatView::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    const auto& palette = DisplaySettings::shared().palette();
    const Size size{static_cast<double>(get_width()), static_cast<double>(get_height())};
    const GskRoundedRect shape = outline(size);
    shadow(snapshot, shape, palette.floatShadow, 8, 8, 24);
    shadow(snapshot, shape, palette.floatContactShadow, 1, 0, 4);
    // The panes' text must not show through the list: an opaque ground of the list's own surface,
    // the window's, under the tint.
    Surfaces::fill(snapshot, Surfaces::colour(palette.paneFill), {0, 0, size.width, size.height}, radius);
    Surfaces::fill(snapshot, Surfaces::colour(palette.floatTint), {0, 0, size.width, size.height}, radius);
    snapshotChildren(snapshot);
    Surfaces::border(snapshot, Surfaces::colour(palette.floatRim), {0, 0, size.width, size.height}, radius, 1);
}

} // namespace lumvane
