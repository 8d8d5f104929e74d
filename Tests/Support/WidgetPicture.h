/*
 * Renders a widget into a plain byte buffer so single pixels can be checked. of() takes the
 * snapshot and downloads the result; alpha() and at() then only index that buffer, without
 * touching the widget again.
 */
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include <gtk/gtk.h>
#include <gtkmm/native.h>
#include <gtkmm/widget.h>

namespace lumvane::testing {

// What a view draws, rendered by its window's renderer and read back as premultiplied BGRA pixels.
struct WidgetPicture {
    int width = 0;
    int height = 0;
    std::vector<guint8> bytes;

    static WidgetPicture of(Gtk::Widget& view) {
        WidgetPicture made{view.get_width(), view.get_height(), {}};
        GdkPaintable* paintable = gtk_widget_paintable_new(view.gobj());
        GtkSnapshot* snapshot = gtk_snapshot_new();
        gdk_paintable_snapshot(paintable, snapshot, made.width, made.height);
        GskRenderNode* node = gtk_snapshot_free_to_node(snapshot);
        // The view must already sit in a realized window, which supplies the renderer.
        GskRenderer* renderer = gtk_native_get_renderer(view.get_native()->gobj());
        // Without this area the texture would take the node's bounds, which may differ from the
        // buffer's size.
        const graphene_rect_t area =
            GRAPHENE_RECT_INIT(0, 0, static_cast<float>(made.width), static_cast<float>(made.height));
        made.bytes.assign(static_cast<std::size_t>(made.width * made.height * 4), 0);
        // A view that draws nothing yields no node, and the picture stays fully transparent.
        if (node != nullptr) {
            GdkTexture* texture = gsk_renderer_render_texture(renderer, node, &area);
            gdk_texture_download(texture, made.bytes.data(), static_cast<gsize>(made.width) * 4);
            g_object_unref(texture);
            gsk_render_node_unref(node);
        }
        g_object_unref(paintable);
        return made;
    }

    int alpha(double x, double y) const {
        // Fractions are cut off: with width 10, (3.7, 2) reads byte (2 * 10 + 3) * 4 + 3 = 95.
        return bytes[static_cast<std::size_t>((static_cast<int>(y) * width + static_cast<int>(x)) * 4 + 3)];
    }
    // Blue, green, red, alpha.
    std::array<int, 4> at(double x, double y) const {
        const auto base = static_cast<std::size_t>((static_cast<int>(y) * width + static_cast<int>(x)) * 4);
        return {bytes[base], bytes[base + 1], bytes[base + 2], bytes[base + 3]};
    }
};

} // namespace lumvane::testing
