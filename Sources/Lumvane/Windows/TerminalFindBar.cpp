/*
 * Turns typing, clicks and keys in a small row of widgets into the onEdit, onSearch and onClose
 * calls, and shows the find state handed back through update(). The constructor wires the signals;
 * later text changes go through fieldChanged() and key presses through fieldKeyPressed(), which
 * both ask composing() first so that an input method keeps its text and keys. The flag
 * settingText_ marks changes the bar makes itself, so they are not reported as edits. Sizes come
 * from the interface scale, in rescale() for fonts and glyphs and in layout() for positions.
 */
#include "Lumvane/Windows/TerminalFindBar.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/stylecontext.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

namespace {

constexpr const char* closeLabel = "Close Find";

// The theme's entries and buttons are taller than the bar's control row; the bar sizes them itself.
void compact(Gtk::Widget& widget) {
    // Parsed on the first call and shared by the widgets compacted after it; the class added below
    // is what its selectors match.
    static const Glib::RefPtr<Gtk::CssProvider> compactness = [] {
        auto provider = Gtk::CssProvider::create();
        provider->load_from_data("entry.lumvane-find { min-height: 0; padding-top: 0; padding-bottom: 0; }"
                                 "button.lumvane-find { min-height: 0; min-width: 0; padding: 0; }");
        return provider;
    }();
    widget.add_css_class("lumvane-find");
    Gtk::StyleContext::add_provider_for_display(Gdk::Display::get_default(), compactness,
                                                GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

std::string tooltip(Action action) {
    std::string text(title(action));
    // An action with no key in the standard keymap gets its title alone, without the separator.
    if (const auto key = Keymap::standard()[action])
        text += " · " + KeyboardLabels::current().text(*key);
    return text;
}

// A search step updates the bar each time; a text that did not change is not set again, since each
// setting has GTK measure and describe the widget anew.
void tooltipOnce(Gtk::Widget& widget, const std::string& text) {
    // raw() makes this a comparison of bytes; comparing as Glib::ustring would collate by locale.
    if (widget.get_tooltip_text().raw() != text)
        widget.set_tooltip_text(text);
}

bool within(const Gtk::Widget* widget, const Gtk::Widget& ancestor) {
    // is_ancestor() does not count a widget as its own ancestor, hence the separate identity test.
    return widget != nullptr && (widget == &ancestor || widget->is_ancestor(const_cast<Gtk::Widget&>(ancestor)));
}

} // namespace

TerminalFindBar::FindButton::FindButton(std::string_view symbol, const std::string& label) : symbol_(symbol) {
    compact(*this);
    add_css_class("flat");
    // A click leaves the keyboard where it was, so stepping through matches with the mouse does
    // not take it from the field. cycle() can still focus the button.
    set_focus_on_click(false);
    set_child(glyph_);
    Surfaces::accessibleLabel(*this, label);
    glyph_.setInk(Surfaces::label(1));
}

void TerminalFindBar::FindButton::rescale(double size) { glyph_.show(symbol_, size); }

TerminalFindBar::TerminalFindBar()
    : Glib::ObjectBase("LumvaneTerminalFindBar"),
      previous_("chevron-up", std::string(title(Action::findPreviousInTerminal))),
      next_("chevron-down", std::string(title(Action::findNextInTerminal))), close_("cross", closeLabel) {
    field_.set_placeholder_text("Find in terminal");
    Surfaces::accessibleLabel(field_, "Find in terminal");
    compact(field_);
    for (FindButton* button : {&previous_, &next_, &close_})
        add(*button);
    add(field_);
    add(status_);
    // layout() gives the label a fixed width, so long feedback is cut with an ellipsis; update()
    // puts the whole text in the tooltip.
    status_.set_ellipsize(Pango::EllipsizeMode::END);
    status_.set_single_line_mode(true);
    status_.set_xalign(0);
    Surfaces::ink(status_, Surfaces::label(1));

    // The callback is looked up at each click, so the owner may set or replace it after
    // construction.
    previous_.signal_clicked().connect([this] {
        if (onSearch)
            onSearch(TerminalFind::Direction::previous);
    });
    next_.signal_clicked().connect([this] {
        if (onSearch)
            onSearch(TerminalFind::Direction::next);
    });
    close_.signal_clicked().connect([this] {
        if (onClose)
            onClose();
    });
    field_.signal_changed().connect([this] { fieldChanged(); });
    auto keys = Gtk::EventControllerKey::create();
    // Capture runs from the outer widget inward, so the bar sees Return and Escape before the text
    // widget inside the entry acts on them.
    keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    // The lambda holds the controller as a raw pointer: a counted reference kept in the
    // controller's own signal would keep it alive for good.
    keys->signal_key_pressed().connect(
        [this, keys = keys.get()](unsigned keyval, unsigned, Gdk::ModifierType state) {
            return fieldKeyPressed(keyval, state, keys->get_current_event_time());
        },
        false);
    field_.add_controller(keys);
    // What an input method is composing shows only in the field's text delegate.
    g_signal_connect(textDelegate()->gobj(), "preedit-changed",
                     G_CALLBACK(+[](GtkText*, const char* preedit, gpointer bar) {
                         // The text becomes empty again when the composition ends, and composing()
                         // turns false with it.
                         static_cast<TerminalFindBar*>(bar)->preedit_ = preedit != nullptr ? preedit : "";
                     }),
                     this);

    DisplaySettings::shared().paint(*this, [](TerminalFindBar& bar) { bar.queue_draw(); });
    InterfaceSize::shared().paint(*this, [](TerminalFindBar& bar) { bar.rescale(); });
    update(std::nullopt);
    refreshKeyLabels();
}

Gtk::Widget* TerminalFindBar::textDelegate() const {
    GtkEditable* delegate = gtk_editable_get_delegate(GTK_EDITABLE(const_cast<GtkEntry*>(field_.gobj())));
    return Glib::wrap(GTK_WIDGET(delegate));
}

void TerminalFindBar::rescale() {
    Surfaces::font(status_, scaled(11));
    auto font = Surfaces::systemFont(TerminalFind::fieldFontSize(InterfaceSize::shared().scale()));
    auto attributes = Pango::AttrList();
    auto described = Pango::Attribute::create_attr_font_desc(font);
    attributes.insert(described);
    field_.set_attributes(attributes);
    for (FindButton* button : {&previous_, &next_, &close_})
        button->rescale(scaled(13));
    // layout() reads the interface scale as well, so the children must be placed anew after a
    // change.
    queue_allocate();
}

void TerminalFindBar::update(const std::optional<TerminalFind>& state) {
    // Without a state, or with an empty query, there is nothing to step through; cycle() then
    // passes over both buttons.
    const bool searchable = state && !state->query().empty();
    previous_.set_sensitive(searchable);
    next_.set_sensitive(searchable);
    // Compared with what the bar last said rather than read back from the label: each search step
    // updates the bar, and reading a label's texts copies them.
    const std::string_view feedback = state ? state->feedback() : std::string_view();
    if (feedback != feedback_) {
        feedback_ = feedback;
        status_.set_text(feedback_);
        status_.set_tooltip_text(feedback_);
        Surfaces::accessibleLabel(status_, feedback_);
    }
    status_.set_visible(!feedback_.empty());
}

void TerminalFindBar::refreshKeyLabels() {
    tooltipOnce(field_, tooltip(Action::findInTerminal));
    tooltipOnce(previous_, tooltip(Action::findPreviousInTerminal));
    tooltipOnce(next_, tooltip(Action::findNextInTerminal));
    tooltipOnce(close_, std::string(closeLabel) + " · Esc");
}

bool TerminalFindBar::owns(const Gtk::Widget* widget) const {
    return widget != nullptr && (within(widget, field_) || within(widget, previous_) || within(widget, next_) ||
                                 within(widget, close_));
}

void TerminalFindBar::clear() {
    // set_text() emits the changed signal before it returns, so the flag is needed just around the
    // call.
    settingText_ = true;
    field_.set_text("");
    settingText_ = false;
}

void TerminalFindBar::focusField() {
    field_.grab_focus();
    field_.select_region(0, -1);
}

void TerminalFindBar::cycle(const Gtk::Widget& from, bool backward) {
    const std::array<Gtk::Widget*, 4> loop{&field_, &previous_, &next_, &close_};
    // The widget with the keyboard is usually the text delegate inside the field, so this looks
    // for the part containing `from`. A widget outside all four moves nothing.
    const auto start = std::ranges::find_if(loop, [&](Gtk::Widget* each) { return within(&from, *each); });
    if (start == loop.end())
        return;
    const auto at = static_cast<std::size_t>(start - loop.begin());
    for (std::size_t step = 1; step < loop.size(); ++step) {
        // Adding size minus step goes backward without an unsigned value dropping below zero: from
        // the field, (0 + 4 - 1) % 4 = 3, the close button. Forward from close, (3 + 1) % 4 = 0 is
        // the field.
        const std::size_t index = (at + (backward ? loop.size() - step : step)) % loop.size();
        Gtk::Widget* candidate = loop[index];
        if (candidate == &field_) {
            focusField();
            return;
        }
        if (candidate->is_sensitive() && candidate->is_visible()) {
            candidate->grab_focus();
            return;
        }
    }
}

// A pasted query with line breaks becomes one line in the field too; a composition is left alone.
void TerminalFindBar::fieldChanged() {
    if (settingText_)
        return;
    std::string text = field_.get_text();
    if (!composing()) {
        const std::string single = TerminalFind::singleLine(text);
        if (single != text) {
            // Setting the text re-enters this method through the changed signal; without the flag,
            // one paste would reach onEdit more than once.
            settingText_ = true;
            field_.set_text(single);
            // Puts the cursor at the end, so typing goes on after the pasted text.
            field_.set_position(-1);
            settingText_ = false;
            text = single;
        }
    }
    if (onEdit)
        onEdit(text);
}

bool TerminalFindBar::fieldKeyPressed(unsigned keyval, Gdk::ModifierType state, std::uint32_t time) {
    // Return and Escape belong to the input method while it composes, so they are passed on.
    if (composing())
        return false;
    // Masks out lock and pointer button states, so Return with Caps Lock on still counts as
    // unmodified.
    const auto held = state & (Gdk::ModifierType::SHIFT_MASK | Gdk::ModifierType::CONTROL_MASK |
                               Gdk::ModifierType::ALT_MASK | Gdk::ModifierType::SUPER_MASK | Gdk::ModifierType::META_MASK);
    if (keyval == GDK_KEY_Escape) {
        if (onClose)
            onClose();
        return true;
    }
    if (keyval != GDK_KEY_Return && keyval != GDK_KEY_KP_Enter && keyval != GDK_KEY_ISO_Enter)
        return false;
    // By now the composition may already be over and composing() false, so the same key press is
    // known by its time stamp. Returning true swallows it without a search.
    if (compositionReturnTime && *compositionReturnTime == time)
        return true;
    // Return with Control, Alt, Super or Meta is left to other handlers; Shift alone reverses the
    // search.
    if (held != Gdk::ModifierType(0) && held != Gdk::ModifierType::SHIFT_MASK)
        return false;
    if (onSearch)
        onSearch(held == Gdk::ModifierType::SHIFT_MASK ? TerminalFind::Direction::previous : TerminalFind::Direction::next);
    return true;
}

void TerminalFindBar::layout(double width, double) {
    const double statusLine = std::ceil(fitting(status_).height) + 1;
    const auto rows = TerminalFind::barRows(InterfaceSize::shared().scale(), statusLine);
    const double h = rows.controlHeight;
    const double gap = scaled(4);
    // Works in from the right edge. With width 400, h 24 and gap 4, bx is 400 - 8 - 72 - 8 = 312,
    // and close runs from 368 to 392, leaving the margin of 8.
    const double bx = width - 8 - 3 * h - 2 * gap;
    // The field takes what is left of the buttons; the floor of 1 keeps its width positive in a
    // very narrow bar.
    place(field_, {8, rows.controlY, std::max(bx - scaled(8) - 8, 1.0), h});
    place(previous_, {bx, rows.controlY, h, h});
    place(next_, {bx + h + gap, rows.controlY, h, h});
    place(close_, {bx + 2 * h + 2 * gap, rows.controlY, h, h});
    place(status_, {8, rows.statusY, std::max(width - 16, 1.0), statusLine});
}

void TerminalFindBar::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
    // The ground is painted before the children, which would otherwise be covered. The palette is
    // read at each draw, so a queued redraw is enough to show a new one.
    Surfaces::fill(snapshot, Surfaces::colour(DisplaySettings::shared().palette().paneFill),
                   {0, 0, static_cast<double>(get_width()), static_cast<double>(get_height())}, 0);
    ManualLayout::snapshot_vfunc(snapshot);
}

} // namespace lumvane
