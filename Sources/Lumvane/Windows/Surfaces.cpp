/*
 * Turns palette colours into GDK ones, styles labels and draws rounded fills and borders into a
 * snapshot. The label setters all go through one helper that stores each choice on the label's
 * GObject and rebuilds the whole attribute list from what is stored, so they can be called in any
 * order. The drawing calls keep no state and skip shapes without area.
 */
#include "Lumvane/Windows/Surfaces.h"

#include <algorithm>
#include <cmath>

#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>

namespace lumvane {

namespace {

GskRoundedRect rounded(Rect shape, double radius) {
    GskRoundedRect outline;
    const graphene_rect_t bounds = GRAPHENE_RECT_INIT(static_cast<float>(shape.x), static_cast<float>(shape.y),
                                                      static_cast<float>(shape.width), static_cast<float>(shape.height));
    gsk_rounded_rect_init_from_rect(&outline, &bounds, static_cast<float>(radius));
    return outline;
}

// Both sides must be positive, so a view that has not been given a size yet draws nothing.
bool hasArea(Rect shape) { return shape.width > 0 && shape.height > 0; }

} // namespace

Gdk::RGBA Surfaces::colour(const SurfaceColour& colour) {
    Gdk::RGBA rgba;
    rgba.set_rgba(colour.red, colour.green, colour.blue, colour.alpha);
    return rgba;
}

Gdk::RGBA Surfaces::label(int level) {
    static constexpr double opacities[] = {0.85, 0.55, 0.25};
    // Levels outside the table are clamped to its ends: -1 gives 0.85 and 3 gives 0.25.
    return colour(SurfaceColour::white(1, opacities[std::clamp(level, 0, 2)]));
}

Gdk::RGBA Surfaces::separator() { return colour(SurfaceColour::white(1, 0.16)); }

Gdk::RGBA Surfaces::ink(const SurfaceInk& ink) {
    // The role's numeric value is the label level, so the order of its enumerators matters here.
    Gdk::RGBA colour = label(static_cast<int>(ink.role));
    // The ink's alpha replaces the role's opacity and does not multiply it: level 0 with alpha 0.4
    // ends at 0.4, not 0.34. An alpha of 1 means the role's own opacity, here 0.85.
    if (ink.alpha != 1)
        colour.set_alpha(ink.alpha);
    return colour;
}

namespace {

// A label's font and colour are both kept in its attribute list, so each setter keeps the other's.
void setAttributes(Gtk::Label& label, const std::optional<Pango::FontDescription>& font,
                   const std::optional<Gdk::RGBA>& colour, bool tabular = false) {
    static const GQuark fontKey = g_quark_from_static_string("lumvane-label-font");
    static const GQuark inkKey = g_quark_from_static_string("lumvane-label-ink");
    static const GQuark tabularKey = g_quark_from_static_string("lumvane-label-tabular");
    GObject* object = G_OBJECT(label.gobj());
    // The flag is only ever set, so digits stay tabular through later font and colour changes.
    if (tabular)
        g_object_set_qdata(object, tabularKey, GINT_TO_POINTER(1));
    // The label owns a copy of the font. Storing a new one under the same key frees the old one,
    // and the destroy notify frees the last with the label.
    if (font)
        g_object_set_qdata_full(object, fontKey, pango_font_description_copy(font->gobj()),
                                reinterpret_cast<GDestroyNotify>(pango_font_description_free));
    if (colour)
        g_object_set_qdata_full(object, inkKey, gdk_rgba_copy(colour->gobj()), reinterpret_cast<GDestroyNotify>(gdk_rgba_free));
    // Setting attributes replaces the label's whole list, so it is built anew from everything
    // stored, not just from this call's arguments.
    PangoAttrList* list = pango_attr_list_new();
    if (auto* kept = static_cast<PangoFontDescription*>(g_object_get_qdata(object, fontKey)))
        pango_attr_list_insert(list, pango_attr_font_desc_new(kept));
    if (auto* kept = static_cast<GdkRGBA*>(g_object_get_qdata(object, inkKey))) {
        // Pango takes 16-bit channels, so 0 to 1 becomes 0 to 65535: 0.55 gives 36044. Its colour
        // attribute has no alpha, which therefore goes in as an attribute of its own.
        const auto channel = [](float value) { return static_cast<guint16>(std::lround(value * 65535)); };
        pango_attr_list_insert(list, pango_attr_foreground_new(channel(kept->red), channel(kept->green), channel(kept->blue)));
        pango_attr_list_insert(list, pango_attr_foreground_alpha_new(channel(kept->alpha)));
    }
    if (g_object_get_qdata(object, tabularKey) != nullptr)
        pango_attr_list_insert(list, pango_attr_font_features_new("tnum"));
    gtk_label_set_attributes(label.gobj(), list);
    // The label holds its own reference to the list, so the one from creation is dropped here.
    pango_attr_list_unref(list);
}

} // namespace

Pango::FontDescription Surfaces::systemFont(double size, Pango::Weight weight) {
    Pango::FontDescription font("Sans");
    // An absolute size is in device units times PANGO_SCALE, so the screen's font resolution does
    // not scale it again.
    font.set_absolute_size(size * PANGO_SCALE);
    font.set_weight(weight);
    return font;
}

// Replaces family, size and weight together: a later call without `weight` puts the label back to
// normal weight. The stored colour stays.
void Surfaces::font(Gtk::Label& label, double size, Pango::Weight weight, bool monospaced) {
    Pango::FontDescription font = systemFont(size, weight);
    if (monospaced)
        font.set_family("Monospace");
    setAttributes(label, font, std::nullopt);
}

void Surfaces::tabularDigits(Gtk::Label& label) { setAttributes(label, std::nullopt, std::nullopt, true); }

void Surfaces::ink(Gtk::Label& label, const Gdk::RGBA& colour) { setAttributes(label, std::nullopt, colour); }

void Surfaces::accessibleLabel(Gtk::Widget& view, const std::string& label) {
    // The argument list is variadic, and -1 marks its end.
    gtk_accessible_update_property(GTK_ACCESSIBLE(view.gobj()), GTK_ACCESSIBLE_PROPERTY_LABEL, label.c_str(), -1);
}

double Surfaces::hairlineWidth(const Gtk::Widget& view) {
    // A view outside any window has no scale of its own to go by. The 0.5 equals one device pixel
    // at scale factor 2.
    if (view.get_native() == nullptr)
        return 0.5;
    return 1.0 / std::max(view.get_scale_factor(), 1);
}

void Surfaces::hairline(const Glib::RefPtr<Gtk::Snapshot>& snapshot, const std::optional<SurfaceColour>& colour,
                        const Gtk::Widget& view, Rect bounds, double radius) {
    // The parameter hides the function of the same name, hence the qualified call.
    if (colour)
        border(snapshot, Surfaces::colour(*colour), bounds, radius, hairlineWidth(view));
}

void Surfaces::fill(const Glib::RefPtr<Gtk::Snapshot>& snapshot, const Gdk::RGBA& colour, Rect shape, double radius) {
    if (!hasArea(shape))
        return;
    const GskRoundedRect outline = rounded(shape, radius);
    // The colour node is a plain rectangle, and the clip is what rounds its corners. Each push
    // needs its pop, or later drawing would land inside the clip.
    gtk_snapshot_push_rounded_clip(snapshot->gobj(), &outline);
    gtk_snapshot_append_color(snapshot->gobj(), colour.gobj(), &outline.bounds);
    gtk_snapshot_pop(snapshot->gobj());
}

void Surfaces::border(const Glib::RefPtr<Gtk::Snapshot>& snapshot, const Gdk::RGBA& colour, Rect shape, double radius,
                      double width) {
    if (!hasArea(shape))
        return;
    const GskRoundedRect outline = rounded(shape, radius);
    // GSK takes one width and one colour for each side, in the order top, right, bottom, left. All
    // four are equal here.
    const float widths[4] = {static_cast<float>(width), static_cast<float>(width), static_cast<float>(width),
                             static_cast<float>(width)};
    const GdkRGBA colours[4] = {*colour.gobj(), *colour.gobj(), *colour.gobj(), *colour.gobj()};
    gtk_snapshot_append_border(snapshot->gobj(), &outline, widths, colours);
}

} // namespace lumvane
