#include "Lumvane/Model/TimestampedTerminalView.h"

#include <algorithm>
#include <string_view>

#include <gdkmm/contentformats.h>
#include <gdkmm/texture.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/eventcontrollerlegacy.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/TerminalFonts.h"
#include "LumvaneCore/Commands/PasteBytes.h"

namespace lumvane {

namespace {

// The buttons as the pane rules number them: left 0, right 1, middle 2; none for others.
std::optional<int> paneButton(unsigned gdkButton) {
    switch (gdkButton) {
    case GDK_BUTTON_PRIMARY:
        return 0;
    case GDK_BUTTON_SECONDARY:
        return 1;
    case GDK_BUTTON_MIDDLE:
        return 2;
    default:
        return std::nullopt;
    }
}

constexpr int middleButton = 2;

// The pane buttons held during a motion, with the state flag of each.
constexpr std::pair<int, Gdk::ModifierType> motionButtons[] = {{0, Gdk::ModifierType::BUTTON1_MASK},
                                                               {1, Gdk::ModifierType::BUTTON3_MASK},
                                                               {2, Gdk::ModifierType::BUTTON2_MASK}};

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
    auto buttons = Gtk::EventControllerLegacy::create();
    buttons->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    buttons->signal_event().connect([this](const Glib::RefPtr<const Gdk::Event>& event) { return mouse(event); },
                                    false);
    add_controller(buttons);

    // The terminal habit: Shift+Insert pastes the primary selection, Ctrl+Shift+Insert the clipboard.
    auto keys = Gtk::EventControllerKey::create();
    keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    keys->signal_key_pressed().connect(
        [this](guint keyval, guint, Gdk::ModifierType state) {
            const auto held = state & (Gdk::ModifierType::SHIFT_MASK | Gdk::ModifierType::CONTROL_MASK |
                                       Gdk::ModifierType::ALT_MASK | Gdk::ModifierType::SUPER_MASK);
            if (keyval != GDK_KEY_Insert && keyval != GDK_KEY_KP_Insert)
                return false;
            if (held == Gdk::ModifierType::SHIFT_MASK)
                pastePrimary();
            else if (held == (Gdk::ModifierType::SHIFT_MASK | Gdk::ModifierType::CONTROL_MASK))
                paste();
            else
                return false;
            return true;
        },
        false);
    add_controller(keys);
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

lumvane::Size TimestampedTerminalView::cell() const {
    const auto optimal = optimalSize();
    return {static_cast<double>(optimal.width) / std::max(columns(), 2),
            static_cast<double>(optimal.height) / std::max(rows(), 1)};
}

bool TimestampedTerminalView::resizeTo(lumvane::Size size) {
    const lumvane::Size now =
        target_.value_or(lumvane::Size{static_cast<double>(get_width()), static_cast<double>(get_height())});
    if (now == size)
        return false;
    target_ = size;
    queue_resize();
    return true;
}

void TimestampedTerminalView::setFont(TerminalTextSize size, const std::optional<std::string>& family) {
    const std::string drawn = TerminalFonts::font(family, size.points()).get_family();
    if (fontFamily() == drawn && fontPoints() == size.points())
        return;
    TerminalView::setFont(drawn, size.points());
}

void TimestampedTerminalView::paste(std::function<void()> sent) { pasteFrom(get_clipboard(), std::move(sent)); }

void TimestampedTerminalView::pastePrimary() { pasteFrom(get_primary_clipboard(), {}); }

// The clipboard answers later: the view may be gone by then, and the program's bracketed mode is
// the one it has when the text arrives.
void TimestampedTerminalView::pasteFrom(const Glib::RefPtr<Gdk::Clipboard>& clipboard, std::function<void()> sent) {
    const bool image = offersImage(clipboard);
    const std::weak_ptr<bool> present = lifetime_;
    clipboard->read_text_async([this, present, clipboard, image, sent = std::move(sent)](
                                   Glib::RefPtr<Gio::AsyncResult>& result) {
        std::optional<std::string> text;
        try {
            text = clipboard->read_text_finish(result).raw();
        } catch (const Glib::Error&) {
            // no text on offer
        }
        if (present.expired())
            return;
        const auto bytes = PasteBytes::bytes(PasteBytes::Clipboard::offering(text, image), bracketedPaste());
        if (bytes.empty())
            return;
        send(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (sent)
            sent();
    });
}

// Answers whether the event stops here, before the emulator.
bool TimestampedTerminalView::mouse(const Glib::RefPtr<const Gdk::Event>& event) {
    switch (event->get_event_type()) {
    case Gdk::Event::Type::BUTTON_PRESS:
        if (const auto button = paneButton(event->get_button()))
            return pressed(*button, event);
        return false;
    case Gdk::Event::Type::MOTION_NOTIFY:
        return moved(event);
    case Gdk::Event::Type::BUTTON_RELEASE:
        if (const auto button = paneButton(event->get_button()))
            return focusingClick_.up(*button);
        return false;
    default:
        return false;
    }
}

// A middle press that is no focusing click pastes the primary selection by our own road, unless
// the program takes mouse reports (Shift still pastes then, as the emulator would).
bool TimestampedTerminalView::pressed(int button, const Glib::RefPtr<const Gdk::Event>& event) {
    const bool selecting = onFocusRequest && onFocusRequest();
    // A click on a terminal gives it the keyboard, from wherever in the window it was.
    if (!hasTerminalFocus())
        focusTerminal();
    if (focusingClick_.down(button, selecting))
        return true;
    if (button != middleButton)
        return false;
    const bool shift = (event->get_modifier_state() & Gdk::ModifierType::SHIFT_MASK) == Gdk::ModifierType::SHIFT_MASK;
    if (mouseReporting() && !shift)
        return false;
    pastePrimary();
    return true;
}

// A drag belongs to the buttons held during it: it stops here only when every one of them is
// held as a focusing click, so a left drag beside a focusing right press still selects text.
bool TimestampedTerminalView::moved(const Glib::RefPtr<const Gdk::Event>& event) const {
    const auto state = event->get_modifier_state();
    bool held = false;
    for (const auto& [button, flag] : motionButtons) {
        if ((state & flag) != flag)
            continue;
        if (!focusingClick_.drag(button))
            return false;
        held = true;
    }
    return held;
}

} // namespace lumvane
