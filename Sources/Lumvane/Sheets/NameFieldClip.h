#pragma once

#include <string>

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

namespace lumvane {

// The host of a naming sheet's large name field: the field without a frame or ground of its own,
// clipped to the host, with grey placeholder words (the automatic name) that show only while the
// field is empty. The words are the field's own placeholder, so a click on them lands in the field
// and places the caret there; assistive software reads them as the field's placeholder.
class NameFieldClip : public Gtk::Box {
public:
    // The field's text size at 100 %.
    static constexpr double textSize = 18;

    // Styles `field` for the interface size of now and holds it; the caller keeps owning it.
    NameFieldClip(Gtk::Entry& field, const std::string& placeholder);
};

} // namespace lumvane
