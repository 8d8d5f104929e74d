/*
 * Listens to the key events of each watched window before its widgets do and hands every press and
 * release to the key road, with the window and focus it fell on. The road's answer decides what
 * follows: a withheld key stops here, a terminal's key is announced to the terminal hook, and a
 * command chord over a text widget becomes an editing action. Windows are held weakly under
 * numbers that are not reused. When a window loses the keyboard, the road is told only if no
 * watched window has it shortly after.
 */
#include "Lumvane/Shell/ChordMonitor.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <glibmm/main.h>
#include <gtkmm/eventcontrollerlegacy.h>
#include <vte/vte.h>

#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Shell/ShellWindows.h"

namespace lumvane {

namespace {

// Virtual key codes of the keys a text widget edits with under command.
enum : std::uint16_t {
    // Zero is a real key here, so a missing code has to be told by an empty optional and not by
    // the value 0.
    keyA = 0,
    keyZ = 6,
    keyX = 7,
    keyC = 8,
    keyV = 9,
    leftArrow = 123,
    rightArrow = 124,
    downArrow = 125,
    upArrow = 126,
};

// Shift matters to each of these keys: command-Z gives text.undo and command-shift-Z text.redo,
// while shift with C, V, X or A gives null, meaning no text action.
const char* textAction(std::uint16_t code, Modifiers held) {
    const bool shift = held.contains(Modifiers::shift);
    switch (code) {
    case keyC: return shift ? nullptr : "clipboard.copy";
    case keyV: return shift ? nullptr : "clipboard.paste";
    case keyX: return shift ? nullptr : "clipboard.cut";
    case keyA: return shift ? nullptr : "selection.select-all";
    case keyZ: return shift ? "text.redo" : "text.undo";
    default: return nullptr;
    }
}

// Climbs from the focused widget through its parents, so focus on a child inside a terminal counts
// too. No focus gives false.
bool withinTerminal(Gtk::Widget* focus) {
    for (Gtk::Widget* at = focus; at != nullptr; at = at->get_parent())
        if (VTE_IS_TERMINAL(at->gobj()))
            return true;
    return false;
}

} // namespace

// The keymap hook is called on every press without a test, so it must be set. modifiersChanged and
// terminalInput may be left empty.
ChordMonitor::ChordMonitor(Hooks hooks) : hooks_(std::move(hooks)) {}

// Returns true only for a window newly watched. A second call for the same window adds nothing;
// two controllers would send each key down the road twice. Entries of destroyed windows are
// dropped on the way.
bool ChordMonitor::watch(Gtk::Window& window) {
    std::erase_if(windows_, [](const auto& watched) { return watched.first.get() == nullptr; });
    if (std::any_of(windows_.begin(), windows_.end(), [&](const auto& watched) { return watched.first.get() == &window; }))
        return false;
    windows_.emplace_back(WeakWidget<Gtk::Window>(window), nextWindow_++);
    auto keys = Gtk::EventControllerLegacy::create();
    // In the capture phase the window sees a key before the focused widget, which is what allows
    // the road to withhold it.
    keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
    keys->signal_event().connect(
        [self = std::weak_ptr<ChordMonitor*>(self_), weak = WeakWidget<Gtk::Window>(window)](
            const Glib::RefPtr<const Gdk::Event>& event) {
            const auto monitor = self.lock();
            Gtk::Window* at = weak.get();
            return monitor && at != nullptr && (*monitor)->handle(event, *at);
        },
        false);
    window.add_controller(keys);
    // The signal comes on gaining the keyboard as well; only the loss is acted on.
    window.property_is_active().signal_changed().connect(
        [self = std::weak_ptr<ChordMonitor*>(self_), weak = WeakWidget<Gtk::Window>(window)] {
            const auto monitor = self.lock();
            if (Gtk::Window* at = weak.get(); monitor && at != nullptr && !at->is_active())
                (*monitor)->keyboardMayHaveLeft();
        });
    return true;
}

// The window that lost the keyboard may have passed it to another window we watch (the quit
// question over the main window), which sees the releases and repeats of the keys held: only a
// keyboard that went where we do not watch lets them go unseen. The window that takes it is told
// of it a moment after the one that lost it.
void ChordMonitor::keyboardMayHaveLeft() {
    constexpr unsigned settleMilliseconds = 50;
    // When the quit question takes over from the main window, it is in front by the time this
    // fires, and the road keeps its held keys. When another application takes over, no watched
    // window is in front and keyboardLeft() runs.
    Glib::signal_timeout().connect_once(
        [self = std::weak_ptr<ChordMonitor*>(self_)] {
            const auto monitor = self.lock();
            if (monitor && !(*monitor)->watchesActiveWindow())
                (*monitor)->road_.keyboardLeft();
        },
        settleMilliseconds);
}

bool ChordMonitor::watchesActiveWindow() const {
    return std::any_of(windows_.begin(), windows_.end(), [](const auto& watched) {
        const Gtk::Window* window = watched.first.get();
        return window != nullptr && ShellWindows::inFront(*window);
    });
}

// Names the place a key lands: the number of the watched window in front, or of the window that
// got the event when none is. The surface count rises whenever the landing window or its focused
// widget changes, so moving from a terminal to a text field in one window keeps the number and
// raises the count by one.
KeyRoad::Where ChordMonitor::where(Gtk::Window& window) {
    std::optional<int> number;
    Gtk::Window* front = nullptr;
    for (const auto& [weak, watched] : windows_)
        if (Gtk::Window* candidate = weak.get()) {
            if (ShellWindows::inFront(*candidate)) {
                front = candidate;
                number = watched;
                break;
            }
            if (candidate == &window)
                number = watched;
        }
    Gtk::Window& landing = front != nullptr ? *front : window;
    // The addresses serve only for comparison and are not followed, so they may outlast their
    // widgets.
    const std::pair<const void*, const void*> seen{&landing, landing.get_focus()};
    if (seen != lastSurface_) {
        lastSurface_ = seen;
        ++surface_;
    }
    return {number, surface_};
}

// Returning true stops the event; false lets it go on to the focused widget. Events other than key
// presses and releases pass untouched.
bool ChordMonitor::handle(const Glib::RefPtr<const Gdk::Event>& event, Gtk::Window& window) {
    const auto type = event->get_event_type();
    if (type != Gdk::Event::Type::KEY_PRESS && type != Gdk::Event::Type::KEY_RELEASE)
        return false;
    // Noted before the road decides, so withheld keys are noted as well.
    KeyboardLabels::noteKeyEvent(const_cast<GdkEvent*>(event->gobj()));
    const KeyRoad::Where at = where(window);
    const auto state = event->get_modifier_state();
    const auto outcome =
        type == Gdk::Event::Type::KEY_PRESS
            ? road_.press(event->get_keycode(), state, event->get_keyval(), event->get_time(), at,
                          KeyRoad::Hooks{hooks_.keymap(), hooks_.intercept, hooks_.inputFocus, hooks_.perform})
            : road_.release(event->get_keycode(), state, at, hooks_.inputFocus);
    // Told before the delivery is looked at, so a withheld key that changes the held modifiers is
    // still reported.
    if (road_.heldChanged() && hooks_.modifiersChanged)
        hooks_.modifiersChanged(road_.held());
    if (outcome.delivery == KeyRoad::Delivery::withheld)
        return true;

    // Read only after the road has run, because a command it performed may have moved the focus.
    Gtk::Widget* focus = window.get_focus();
    const bool command = outcome.press.held.contains(Modifiers::command);
    // This only announces the input; the key itself still goes on to the return at the end.
    if (outcome.delivery == KeyRoad::Delivery::terminal && hooks_.terminalInput)
        if (TimestampedTerminalView* view = ShellWindows::terminalHolding(focus))
            hooks_.terminalInput(*view);
    if (outcome.delivery == KeyRoad::Delivery::local && command && type == Gdk::Event::Type::KEY_PRESS)
        if (Gtk::Widget* text = ShellWindows::textHolding(focus)) {
            // A text widget knows no Super bindings: the chords of editing are its own actions,
            // and every other command chord does nothing there.
            editText(*text, outcome.press);
            return true;
        }
    // Command chords reach a terminal only by the road above.
    return command && withinTerminal(focus);
}

bool ChordMonitor::editText(Gtk::Widget& text, const KeyPress& press) {
    if (!press.code)
        return false;
    // A true result means the widget found the action and it was enabled.
    if (const char* action = textAction(*press.code, press.held))
        return gtk_widget_activate_action(text.gobj(), action, nullptr);
    // Shift extends the selection instead of just moving the caret: command-shift-left sends -1
    // with extend true and selects back to the start of the displayed line.
    const bool extend = press.held.contains(Modifiers::shift);
    switch (*press.code) {
    case leftArrow:
    case rightArrow:
        g_signal_emit_by_name(text.gobj(), "move-cursor", GTK_MOVEMENT_DISPLAY_LINE_ENDS,
                              *press.code == leftArrow ? -1 : 1, extend);
        return true;
    case upArrow:
    // Up and down go to the start and end of the whole text, where left and right stay within the
    // line.
    case downArrow:
        g_signal_emit_by_name(text.gobj(), "move-cursor", GTK_MOVEMENT_BUFFER_ENDS, *press.code == upArrow ? -1 : 1,
                              extend);
        return true;
    default:
        return false;
    }
}

} // namespace lumvane
