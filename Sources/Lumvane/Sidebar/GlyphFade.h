#pragma once

#include <cstdint>
#include <vector>

#include <gtkmm/widget.h>

namespace lumvane {

// Moves the opacities of a few parts of a view to new values, over a glyph swap's fade on the
// view's frame clock, or at once when asked or when the desktop turns animations off.
class GlyphFade {
public:
    explicit GlyphFade(Gtk::Widget& owner) : owner_(owner) {}
    ~GlyphFade();
    GlyphFade(const GlyphFade&) = delete;
    GlyphFade& operator=(const GlyphFade&) = delete;

    void to(const std::vector<Gtk::Widget*>& parts, const std::vector<double>& opacities, bool animated);
    bool isRunning() const { return tick_ != 0; }

private:
    bool step(std::int64_t frameTime);
    void stop();

    Gtk::Widget& owner_;
    std::vector<Gtk::Widget*> parts_;
    std::vector<double> from_;
    std::vector<double> target_;
    std::int64_t start_ = -1;
    guint tick_ = 0;
};

} // namespace lumvane
