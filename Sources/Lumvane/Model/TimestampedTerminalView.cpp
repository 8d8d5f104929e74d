#include "Lumvane/Model/TimestampedTerminalView.h"

#include <algorithm>
#include <string_view>

#include <gdkmm/contentformats.h>
#include <gdkmm/texture.h>
#include <gtkmm/eventcontrollerlegacy.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/TerminalFonts.h"
#include "LumvaneCore/Commands/PasteBytes.h"

namespace lumvane {

namespace {

bool offersImage(const Glib::RefPtr<Gdk::Clipboard>& clipboard) {
    const auto formats = clipboard->get_formats();
    if (!formats)
        return false;
    if (formats->contain_gtype(GDK_TYPE_TEXTURE))
        return true;
    const auto types = formats->get_mime_types();
    return std::any_of(types.begin(), types.end(), [](const Glib::ustring& type) { return type.raw().starts_with("image/"); });
}

} // namespace

TimestampedTerminalView::TimestampedTerminalView() : Glib::ObjectBase("LumvaneTimestampedTerminalView") {
    // Capture phase on the view: presses are seen here before the emulator inside it.
    auto mouse = Gtk::EventControllerLegacy::create();
    mouse->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    mouse->signal_event().connect([this](const Glib::RefPtr<const Gdk::Event>& event) { return pressed(event); },
                                  false);
    add_controller(mouse);
}

TimestampedTerminalView::~TimestampedTerminalView() = default;

std::shared_ptr<TimestampedTerminalView> TimestampedTerminalView::lumvane() {
    std::shared_ptr<TimestampedTerminalView> view(new TimestampedTerminalView());
    auto& display = DisplaySettings::shared();
    display.paint(*view, [&display](TimestampedTerminalView& painted) {
        painted.setColours(display.palette().paneText, display.palette().paneFill);
    });
    return view;
}

void TimestampedTerminalView::setFont(TerminalTextSize size, const std::optional<std::string>& family) {
    const std::string drawn = TerminalFonts::font(family, size.points()).get_family();
    if (fontFamily() == drawn && fontPoints() == size.points())
        return;
    TerminalView::setFont(drawn, size.points());
}

void TimestampedTerminalView::paste() { pasteFrom(get_clipboard()); }

void TimestampedTerminalView::pastePrimary() { pasteFrom(get_primary_clipboard()); }

// The clipboard answers later: the view may be gone by then, and the program's bracketed mode is
// the one it has when the text arrives.
void TimestampedTerminalView::pasteFrom(const Glib::RefPtr<Gdk::Clipboard>& clipboard) {
    const bool image = offersImage(clipboard);
    const std::weak_ptr<bool> present = lifetime_;
    clipboard->read_text_async([this, present, clipboard, image](Glib::RefPtr<Gio::AsyncResult>& result) {
        std::optional<std::string> text;
        try {
            text = clipboard->read_text_finish(result).raw();
        } catch (const Glib::Error&) {
            // no text on offer
        }
        if (present.expired())
            return;
        const auto bytes = PasteBytes::bytes(PasteBytes::Clipboard::offering(text, image), bracketedPaste());
        if (!bytes.empty())
            send(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    });
}

// A middle press pastes the primary selection by our own road, unless the program takes mouse
// reports (Shift still pastes then, as the emulator would).
bool TimestampedTerminalView::pressed(const Glib::RefPtr<const Gdk::Event>& event) {
    if (event->get_event_type() != Gdk::Event::Type::BUTTON_PRESS || event->get_button() != GDK_BUTTON_MIDDLE)
        return false;
    const bool shift = (event->get_modifier_state() & Gdk::ModifierType::SHIFT_MASK) == Gdk::ModifierType::SHIFT_MASK;
    if (mouseReporting() && !shift)
        return false;
    pastePrimary();
    return true;
}

} // namespace lumvane
