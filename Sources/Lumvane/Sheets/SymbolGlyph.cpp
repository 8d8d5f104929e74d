/*
 * Draws a named symbolic icon from the program's resources in a single ink. `show` settles the
 * symbol and size and drops the cached paintable; the next draw looks it up again through the
 * display's icon theme. The ink is applied while drawing, so changing it needs a redraw but no
 * lookup.
 */
#include "Lumvane/Sheets/SymbolGlyph.h"

#include <cmath>

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>

#include "Lumvane/Windows/Artwork.h"

namespace lumvane {

namespace {

constexpr std::string_view folder = "Symbols";

// Our symbols' names carry the program's prefix, so that no icon of the desktop's theme stands in
// for one of them.
std::string iconName(std::string_view symbol) { return "lumvane-" + std::string(symbol) + "-symbolic"; }

// The icon theme of the display learns our folder once.
GtkIconTheme* theme(GtkWidget* widget) {
    GtkIconTheme* theme = gtk_icon_theme_get_for_display(gtk_widget_get_display(widget));
    static const GQuark added = g_quark_from_static_string("lumvane-symbols");
    // The mark sits on the theme object itself, so all glyphs on one display share it. Unset data
    // reads as null, hence the non-null 1.
    if (g_object_get_qdata(G_OBJECT(theme), added) == nullptr) {
        const std::string path = Artwork::path(folder);
        gtk_icon_theme_add_resource_path(theme, path.c_str());
        g_object_set_qdata(G_OBJECT(theme), added, GINT_TO_POINTER(1));
    }
    return theme;
}

} // namespace

SymbolGlyph::SymbolGlyph() : Glib::ObjectBase("LumvaneSymbolGlyph") {
    set_can_target(false);
    ink_.set_rgba(1, 1, 1, 1);
}

SymbolGlyph::~SymbolGlyph() {
    if (paintable_ != nullptr)
        g_object_unref(paintable_);
}

std::string SymbolGlyph::resourcePath(std::string_view symbol) {
    return std::string(folder) + "/scalable/actions/" + iconName(symbol) + ".svg";
}

bool SymbolGlyph::exists(std::string_view symbol) { return Artwork::exists(resourcePath(symbol)); }

void SymbolGlyph::show(std::string_view symbol, double size) {
    const bool found = exists(symbol);
    // A missing symbol becomes an empty name of size 0, which `measure_vfunc` turns into no room
    // and `snapshot_vfunc` into no drawing. Asking for another missing symbol then counts as no
    // change.
    const std::string shown = found ? std::string(symbol) : std::string();
    const double shownSize = found ? size : 0;
    if (shown == symbol_ && shownSize == size_)
        return;
    symbol_ = shown;
    size_ = shownSize;
    theme(gobj());
    if (paintable_ != nullptr)
        g_object_unref(paintable_);
    paintable_ = nullptr;
    queue_resize();
}

void SymbolGlyph::setInk(const Gdk::RGBA& ink) {
    if (ink == ink_)
        return;
    ink_ = ink;
    queue_draw();
}

Gtk::SizeRequestMode SymbolGlyph::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::CONSTANT_SIZE; }

void SymbolGlyph::measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural, int& minimumBaseline,
                                int& naturalBaseline) const {
    minimum = natural = static_cast<int>(std::lround(size_));
    minimumBaseline = naturalBaseline = -1;
}

// Returns the cached paintable, still owned by the glyph. Changes of symbol or size clear it in
// `show`; a change of scale, such as 1 to 2 on another monitor, is noticed here.
GtkIconPaintable* SymbolGlyph::paintable() {
    const int scale = std::max(get_scale_factor(), 1);
    if (paintable_ == nullptr || paintedScale_ != scale) {
        if (paintable_ != nullptr)
            g_object_unref(paintable_);
        paintedScale_ = scale;
        paintable_ = gtk_icon_theme_lookup_icon(theme(gobj()), iconName(symbol_).c_str(), nullptr,
                                                std::max(1, static_cast<int>(std::lround(size_))), scale,
                                                GTK_TEXT_DIR_NONE, GTK_ICON_LOOKUP_FORCE_SYMBOLIC);
    }
    return paintable_;
}

void SymbolGlyph::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    // Without this, an empty symbol would be looked up as an icon name.
    if (symbol_.empty() || size_ <= 0)
        return;
    const GdkRGBA colours[1] = {*ink_.gobj()};
    gtk_symbolic_paintable_snapshot_symbolic(GTK_SYMBOLIC_PAINTABLE(paintable()), GDK_SNAPSHOT(snapshot->gobj()),
                                             size_, size_, colours, 1);
}

} // namespace lumvane
