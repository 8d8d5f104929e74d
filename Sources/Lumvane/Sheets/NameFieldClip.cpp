/*
 * Strips an entry of its own look and places it in a box that cuts off whatever overflows. The
 * constructor does all the work, and its order counts: the placeholder text is set before
 * `placeholderWords` searches for the label that draws it. The text size is computed once, so a
 * later change of interface size does not reach a field already styled.
 */
#include "Lumvane/Sheets/NameFieldClip.h"

#include <string_view>

#include <gtkmm/cssprovider.h>

#include "Lumvane/SettingsWindow/InterfaceSize.h"

namespace lumvane {

namespace {

// A provider added to a widget's style context applies to that widget alone, not to its children.
// That is why the placeholder label needs a call of its own.
void style(Gtk::Widget& view, const std::string& css) {
    auto provider = Gtk::CssProvider::create();
    provider->load_from_data(css);
    view.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

// The label the field draws its placeholder with, once it has one.
Gtk::Widget* placeholderWords(Gtk::Widget& view) {
    // Searches depth first, because the label is not a direct child of the entry but sits inside
    // the entry's inner text widget.
    for (Gtk::Widget* child = view.get_first_child(); child != nullptr; child = child->get_next_sibling()) {
        if (gtk_widget_get_css_name(child->gobj()) == std::string_view("placeholder"))
            return child;
        if (Gtk::Widget* found = placeholderWords(*child))
            return found;
    }
    return nullptr;
}

} // namespace

NameFieldClip::NameFieldClip(Gtk::Entry& field, const std::string& placeholder) {
    set_overflow(Gtk::Overflow::HIDDEN);
    style(field, "entry { font-family: Sans; font-size: " +
                     std::to_string(InterfaceSize::shared().scale().scaled(textSize)) +
                     "px; background: none; border: none; box-shadow: none; outline: none; padding: 0;"
                     " min-height: 0; }");
    field.set_has_frame(false);
    field.set_hexpand(true);
    field.set_placeholder_text(placeholder);
    // A press on the words is a press on the field itself, which then takes the caret.
    if (Gtk::Widget* words = placeholderWords(field)) {
        // The null check leaves the field usable, with GTK's own placeholder look, if no such
        // label is found.
        words->set_can_target(false);
        style(*words, "placeholder { color: rgba(255, 255, 255, 0.25); }");
    }
    // Set explicitly for assistive software, apart from the visible text. The -1 ends the list of
    // properties.
    gtk_accessible_update_property(GTK_ACCESSIBLE(field.gobj()), GTK_ACCESSIBLE_PROPERTY_PLACEHOLDER,
                                   placeholder.c_str(), -1);
    append(field);
}

} // namespace lumvane
