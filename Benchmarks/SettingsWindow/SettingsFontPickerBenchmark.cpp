// The font picker's list drawn with 300 families, once every face it shows has been looked up:
// what one frame of the list costs, at places all along it. Needs a display (run under xvfb-run).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <cairo.h>
#include <gtk/gtk.h>
#include <gtkmm/window.h>

#include "Lumvane/SettingsWindow/SettingsFontPicker.h"

#include "../Sidebar/DisplayReady.h"

namespace lumvane {
namespace {

constexpr int familyCount = 300;

struct Picker {
    Gtk::Window window;
    SettingsFontPicker picker;

    Picker() {
        std::vector<std::string> families;
        for (int index = 0; index < familyCount; ++index)
            families.push_back("Family " + std::to_string(1000 + index));
        picker.show(FontList(families, std::nullopt, {}));
        picker.relayout(300);
        window.set_child(picker);
        window.set_default_size(320, 200);
        window.present();
        while (picker.rows().get_height() < 26 * familyCount)
            g_main_context_iteration(nullptr, TRUE);
    }

    Gtk::Adjustment& scrolled() { return *picker.scroller().get_vadjustment(); }

    // Every scroll place the benchmark visits, walked once so that each face is looked up.
    std::vector<double> places() {
        std::vector<double> at;
        const double last = scrolled().get_upper() - scrolled().get_page_size();
        for (double offset = 0; offset <= last; offset += 7 * 26 + 3)
            at.push_back(offset);
        for (const double offset : at) {
            scrolled().set_value(offset);
            frame();
        }
        return at;
    }

    // The list's drawing as GTK asks for it in a frame: its own snapshot, called as GTK calls it
    // (GTK's own entry points would hand back the drawing it kept from the last frame).
    GskRenderNode* frame() {
        GtkWidget* rows = GTK_WIDGET(picker.rows().gobj());
        GtkSnapshot* snapshot = gtk_snapshot_new();
        GTK_WIDGET_GET_CLASS(rows)->snapshot(rows, snapshot);
        return gtk_snapshot_free_to_node(snapshot);
    }
};

// The texts a drawing holds: one per title and tag drawn.
int texts(GskRenderNode* node) {
    if (node == nullptr)
        return 0;
    switch (gsk_render_node_get_node_type(node)) {
    case GSK_TEXT_NODE: return 1;
    case GSK_CONTAINER_NODE: {
        int found = 0;
        for (guint index = 0; index < gsk_container_node_get_n_children(node); ++index)
            found += texts(gsk_container_node_get_child(node, index));
        return found;
    }
    case GSK_TRANSFORM_NODE: return texts(gsk_transform_node_get_child(node));
    case GSK_CLIP_NODE: return texts(gsk_clip_node_get_child(node));
    case GSK_ROUNDED_CLIP_NODE: return texts(gsk_rounded_clip_node_get_child(node));
    default: return 0;
    }
}

// Records what the list draws, and, with `rasterized`, draws it into pixels of the view's size.
void drawTheList(benchmark::State& state, bool rasterized) {
    if (!displayReady(state))
        return;
    Picker shown;
    const auto places = shown.places();
    const auto looked = shown.picker.rows().facesLookedUp();
    cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 292, 134);
    std::size_t place = 0;
    std::size_t mostRows = 0;
    long textsDrawn = 0;
    for (auto _ : state) {
        const double offset = places[place++ % places.size()];
        shown.scrolled().set_value(offset);
        GskRenderNode* node = shown.frame();
        if (rasterized && node != nullptr) {
            cairo_t* cairo = cairo_create(pixels);
            cairo_translate(cairo, 0, -offset);
            gsk_render_node_draw(node, cairo);
            cairo_destroy(cairo);
        }
        textsDrawn += texts(node);
        if (node != nullptr)
            gsk_render_node_unref(node);
        mostRows = std::max(mostRows, shown.picker.rows().drawnRows());
    }
    cairo_surface_destroy(pixels);
    state.counters["textsPerFrame"] = static_cast<double>(textsDrawn) / static_cast<double>(state.iterations());
    state.counters["mostRowsDrawn"] = static_cast<double>(mostRows);
    state.counters["facesLookedUpWhileTimed"] = static_cast<double>(shown.picker.rows().facesLookedUp() - looked);
}

void recordingTheListWith300Families(benchmark::State& state) { drawTheList(state, false); }
BENCHMARK(recordingTheListWith300Families)->Unit(benchmark::kMicrosecond);

void drawingTheListWith300FamiliesIntoPixels(benchmark::State& state) { drawTheList(state, true); }
BENCHMARK(drawingTheListWith300FamiliesIntoPixels)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace lumvane
