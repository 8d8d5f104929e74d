#pragma once

#include <string_view>

#include <pangomm/fontdescription.h>
#include <pangomm/layout.h>

namespace lumvane {

// The one off-screen Pango layout the list measures its texts with, so visible labels are never
// resized to learn a width. Main thread only.
class TextRuler {
public:
    static TextRuler& shared();

    // The text's width in points, rounded up to a whole point.
    double width(std::string_view text, const Pango::FontDescription& font, bool tabularDigits = false);
    // The average width of a lower-case letter.
    double averageCharacter(const Pango::FontDescription& font);
    // How many texts were measured so far.
    long measured() const { return measured_; }

private:
    TextRuler();

    Glib::RefPtr<Pango::Layout> layout_;
    long measured_ = 0;
};

} // namespace lumvane
