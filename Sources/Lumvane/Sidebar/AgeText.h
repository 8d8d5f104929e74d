#pragma once

#include <string>

#include <gdkmm/rgba.h>
#include <gtkmm/widget.h>
#include <pangomm/fontdescription.h>
#include <pangomm/layout.h>

#include "LumvaneCore/Foundation/Size.h"

namespace lumvane {

// A line's age, a short text that changes every second while its sessions wrote in the last
// minute. A label would ask the whole window to be measured again at each change; this text asks
// for no size of its own (its line places it at `size()`), so a new age of the same width is only
// drawn again, and one of another width has only its line laid out again. Main thread only.
class AgeText : public Gtk::Widget {
public:
    AgeText();

    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setFont(const Pango::FontDescription& font);
    void setInk(const Gdk::RGBA& ink);
    // The text's own extent, as a label would ask for it.
    Size size() const;

protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void measure_vfunc(Gtk::Orientation orientation, int forSize, int& minimum, int& natural, int& minimumBaseline,
                       int& naturalBaseline) const override;
    void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

private:
    // The line lays itself out again only when the text's extent moved.
    void changed(Size before);

    std::string text_;
    Gdk::RGBA ink_;
    Glib::RefPtr<Pango::Layout> layout_;
};

} // namespace lumvane
