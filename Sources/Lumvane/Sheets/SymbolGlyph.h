#pragma once

#include <string>
#include <string_view>

#include <gdkmm/rgba.h>
#include <gtkmm/widget.h>

namespace lumvane {

// One of our symbols (the small one-colour icons of the palette), drawn at a size in points in the
// ink it is given, sharp at the window's scale. The symbols are SVGs of our own in the program's
// resources, found through the display's icon theme so that GTK draws them as symbolic icons:
// every shape of a symbol takes the ink.
class SymbolGlyph : public Gtk::Widget {
public:
    SymbolGlyph();
    ~SymbolGlyph() override;
    SymbolGlyph(const SymbolGlyph&) = delete;
    SymbolGlyph& operator=(const SymbolGlyph&) = delete;

    // The file name of a symbol, such as "bell": lumvane-bell-symbolic.svg in the resources.
    static std::string resourcePath(std::string_view symbol);
    static bool exists(std::string_view symbol);

    // Nothing is drawn (and no room taken) for a symbol the resources lack.
    void show(std::string_view symbol, double size);
    void setInk(const Gdk::RGBA& ink);
    const std::string& symbol() const { return symbol_; }
    double size() const { return size_; }

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    GtkIconPaintable* paintable();

    std::string symbol_;
    double size_ = 0;
    Gdk::RGBA ink_;
    GtkIconPaintable* paintable_ = nullptr;
    int paintedScale_ = 0;
};

} // namespace lumvane
