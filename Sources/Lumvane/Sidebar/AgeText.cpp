/*
 * Draws a short text from a Pango layout while reporting no size to GTK. Each setter of text or
 * font takes the extent before its change and hands it to changed, which compares it with the new
 * one to choose between a new allocation by the parent and a plain redraw.
 */
#include "Lumvane/Sidebar/AgeText.h"

#include <gtk/gtk.h>
#include <gtkmm/snapshot.h>

namespace lumvane {

AgeText::AgeText() : Glib::ObjectBase("LumvaneAgeText"), layout_(create_pango_layout("")) {}

void AgeText::setText(const std::string& text) {
    if (text == text_)
        return;
    const Size before = size();
    text_ = text;
    layout_->set_text(text_);
    changed(before);
}

void AgeText::setFont(const Pango::FontDescription& font) {
    const Size before = size();
    layout_->set_font_description(font);
    changed(before);
}

void AgeText::setInk(const Gdk::RGBA& ink) {
    ink_ = ink;
    queue_draw();
}

Size AgeText::size() const {
    // An empty Pango layout still has the height of a line, so no text is answered with no extent
    // here.
    if (text_.empty())
        return {};
    int width = 0, height = 0;
    layout_->get_pixel_size(width, height);
    return {static_cast<double>(width), static_cast<double>(height)};
}

void AgeText::changed(Size before) {
    if (size() != before && get_parent() != nullptr)
        get_parent()->queue_allocate();
    queue_draw();
}

Gtk::SizeRequestMode AgeText::get_request_mode_vfunc() const { return Gtk::SizeRequestMode::CONSTANT_SIZE; }

void AgeText::measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural, int& minimumBaseline,
                            int& naturalBaseline) const {
    minimum = natural = 0;
    // -1 tells GTK that there is no baseline.
    minimumBaseline = naturalBaseline = -1;
}

void AgeText::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    if (!text_.empty())
        gtk_snapshot_append_layout(snapshot->gobj(), layout_->gobj(), ink_.gobj());
}

} // namespace lumvane
