/*
 * Turns artwork names into paths of the compiled-in resources and draws one such file at a given
 * size. A Glyph keeps the path and size it was last shown with, rasterises them when first
 * painted, and holds the texture in drawn_ until the drawing or the window's scale changes. The
 * tint is applied while painting, so a new tint reuses the same texture.
 */
#include "Lumvane/Windows/Artwork.h"

#include <cmath>

#include <gdkmm/pixbuf.h>
#include <gio/gio.h>
#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>

extern "C" void lumvane_register_resource(void);

namespace lumvane {

namespace {

constexpr std::string_view prefix = "/app/lumvane/Lumvane/";

void registerOnce() {
    // A local static is initialised exactly once, at the first call. resource() calls this before
    // returning a path, so a path obtained there can be looked up at once.
    static const bool registered = [] {
        lumvane_register_resource();
        return true;
    }();
    static_cast<void>(registered);
}

} // namespace

std::string Artwork::path(std::string_view name) { return resource("Artwork/" + std::string(name)); }

std::string Artwork::resource(std::string_view relative) {
    registerOnce();
    return std::string(prefix) + std::string(relative);
}

bool Artwork::exists(std::string_view name) {
    return g_resources_get_info(path(name).c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr, nullptr);
}

Glyph::Glyph() : Glib::ObjectBase("LumvaneGlyph") { set_can_target(false); }

bool Glyph::show(std::string_view name, double width, double height) {
    const bool found = Artwork::exists(name);
    if (found)
        showResource(Artwork::path(name), width, height);
    else
        showResource("", 0, 0);
    return found;
}

void Glyph::showResource(std::string path, double width, double height) {
    path_ = std::move(path);
    width_ = width;
    height_ = height;
    // texture() compares only the scale, so a new path or size has to drop the old texture here or
    // it would go on being drawn.
    drawn_.reset();
    queue_resize();
}

void Glyph::setTint(std::optional<Gdk::RGBA> tint) {
    tint_ = tint;
    queue_draw();
}

Gtk::SizeRequestMode Glyph::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::CONSTANT_SIZE; }

void Glyph::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural, int& minimumBaseline,
                          int& naturalBaseline) const {
    // Layout works in whole pixels, so a width of 12.5 asks for 13, while the drawing itself keeps
    // 12.5.
    minimum = natural = static_cast<int>(std::lround(orientation == Gtk::Orientation::HORIZONTAL ? width_ : height_));
    minimumBaseline = naturalBaseline = -1;
}

Glib::RefPtr<Gdk::Texture> Glyph::texture(int scale) {
    if (!drawn_ || drawnScale_ != scale) {
        drawnScale_ = scale;
        // Rendering at the window's scale keeps the edges sharp: a width of 12.5 at scale 2
        // becomes 25 pixels. The floor of 1 keeps a very small size from rounding to an empty
        // image.
        const int pixelsWide = std::max(1, static_cast<int>(std::lround(width_ * scale)));
        const int pixelsHigh = std::max(1, static_cast<int>(std::lround(height_ * scale)));
        drawn_ = Gdk::Texture::create_for_pixbuf(
            Gdk::Pixbuf::create_from_resource(path_, pixelsWide, pixelsHigh, false));
    }
    return drawn_;
}

void Glyph::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (path_.empty() || width_ <= 0 || height_ <= 0)
        return;
    const auto image = texture(std::max(get_scale_factor(), 1));
    if (!image)
        return;
    const graphene_rect_t area = GRAPHENE_RECT_INIT(0, 0, static_cast<float>(width_), static_cast<float>(height_));
    if (tint_) {
        // Every pixel takes the tint's colour, keeping its own coverage times the tint's opacity.
        graphene_matrix_t matrix;
        // Only the alpha-to-alpha entry is set, so the source's colour drops out and the offset
        // supplies the new one: with a red tint of alpha 0.5, a pixel of coverage 0.8 becomes red
        // with alpha 0.4. The push needs the matching pop after the texture.
        const float values[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<float>(tint_->get_alpha())};
        graphene_matrix_init_from_float(&matrix, values);
        graphene_vec4_t offset;
        graphene_vec4_init(&offset, static_cast<float>(tint_->get_red()), static_cast<float>(tint_->get_green()),
                           static_cast<float>(tint_->get_blue()), 0);
        gtk_snapshot_push_color_matrix(snapshot->gobj(), &matrix, &offset);
    }
    gtk_snapshot_append_texture(snapshot->gobj(), image->gobj(), &area);
    if (tint_)
        gtk_snapshot_pop(snapshot->gobj());
}

} // namespace lumvane
