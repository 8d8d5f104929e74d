#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <gdkmm/rgba.h>
#include <gdkmm/texture.h>

#include "Lumvane/Windows/ManualLayout.h"
#include "LumvaneCore/State/Diagnostics.h"

namespace lumvane {

// The program's own artwork (SVG, compiled into the program).
struct Artwork {
    Artwork() = delete;

    // The resource path of a file of the artwork, such as "checkmark.svg".
    static std::string path(std::string_view name);
    // The path of anything in the program's resources, such as "Resources/kind-claude.svg".
    static std::string resource(std::string_view relative);
    static bool exists(std::string_view name);
};

// One piece of the artwork drawn at a size in points, sharp at the window's scale, tinted with one
// colour when it has a tint (the artwork's own colours otherwise).
class Glyph : public Gtk::Widget {
public:
    Glyph();

    // None when the artwork has no such file (the glyph then draws nothing and takes no room).
    bool show(std::string_view name, double width, double height);
    // A drawing at a path of the program's resources, known to be one.
    void showResource(std::string path, double width, double height);
    void setTint(std::optional<Gdk::RGBA> tint);
    double width() const { return width_; }
    double height() const { return height_; }
    bool hasImage() const { return !path_.empty(); }

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    Glib::RefPtr<Gdk::Texture> texture(int scale);

    std::string path_;
    double width_ = 0;
    double height_ = 0;
    std::optional<Gdk::RGBA> tint_;
    Glib::RefPtr<Gdk::Texture> drawn_;
    int drawnScale_ = 0;
};

} // namespace lumvane
