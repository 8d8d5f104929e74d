/*
 * Shows one shortcut map over the window a command came from and keeps its content current.
 * showTheMap() captures the command's place, fills the map, reveals it and starts the timer;
 * hiding forgets the place and stops the timer. The timer and a change of keyboard layout both go
 * through refresh(), where show() rebuilds the map only if its inputs differ from shown_. The
 * captured invocation_ decides what inputs() reads.
 */
#include "Lumvane/Shell/ShortcutMapGlue.h"

#include <glibmm/main.h>

#include "Lumvane/Shell/KeyboardLabels.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

// The map starts with placeholder content for no place. shown_ stays empty, so the first show()
// builds the content whatever its inputs are.
ShortcutMapGlue::ShortcutMapGlue(AppModel& model, CommandDispatch& dispatch, PaletteContent& palette,
                                 const ShellWindows& windows, Gtk::Window& main)
    : model_(model), dispatch_(dispatch), palette_(palette), windows_(windows),
      help_(ShortcutHelp(Keymap::standard(), std::nullopt, false, false, {}, KeyLabels::ansi())) {
    help_.moveInto(main);
    layoutChanged_ = KeyboardLabels::layoutChanged().connect([this] { refresh(); });
}

// The handlers from watchWindow() are not kept for disconnecting; they hold self_ weakly and do
// nothing once it is gone.
ShortcutMapGlue::~ShortcutMapGlue() {
    beat_.disconnect();
    added_.disconnect();
    layoutChanged_.disconnect();
}

void ShortcutMapGlue::toggle() { showTheMap(!help_.isVisible()); }

void ShortcutMapGlue::showTheMap(bool shown) {
    if (help_.isVisible() == shown)
        return;
    if (shown) {
        const auto invocation = dispatch_.capture.capture();
        if (!invocation || !dispatch_.capture.isValid(*invocation, std::nullopt) || windows_.panelInFront())
            return;
        Gtk::Window* window = invocation->window.get();
        if (window == nullptr)
            return;
        help_.moveInto(*window);
        // A window that is already inactive would send no change to inactive, so watchWindow()
        // would have nothing to hide the map on.
        if (!window->is_active())
            return;
        if (dispatch_.dismissFind)
            dispatch_.dismissFind(*invocation);
        // Set before inputs() runs, which reads it; otherwise the map would be filled for no
        // place. The content is in turn ready before the map is revealed.
        invocation_ = invocation;
        show(inputs());
    } else {
        invocation_.reset();
    }
    help_.reveal(shown);
    if (teach)
        teach(shown);
    keepTheMapCurrent(shown);
}

ShortcutMapGlue::Inputs ShortcutMapGlue::inputs() const {
    KeyLabels labels = KeyboardLabels::current();
    // A place that no longer holds is not an error: the map stays up and falls back to the general
    // content.
    if (!invocation_ || !dispatch_.capture.isValid(*invocation_, std::nullopt))
        return Inputs{std::nullopt, false, false, {}, std::move(labels)};
    const CommandInvocation& invocation = *invocation_;
    const Gtk::Window* window = invocation.window.get();
    return Inputs{invocation.context.window.isMain() ? model_.onProjectHeader() : std::nullopt,
                  window != nullptr && window->is_fullscreen(), dispatch_.facts.frontStopped(invocation),
                  palette_.answers(invocation), std::move(labels)};
}

ShortcutHelp ShortcutMapGlue::map(const Inputs& inputs) {
    return ShortcutHelp(Keymap::standard(), inputs.standingOn, inputs.inFullScreen, inputs.sessionStopped,
                        inputs.answers, inputs.labels);
}

void ShortcutMapGlue::show(Inputs inputs) {
    if (shown_ == inputs)
        return;
    help_.show(map(inputs));
    shown_ = std::move(inputs);
}

void ShortcutMapGlue::refresh() { show(inputs()); }

// Disconnecting first means that at most one timer runs, however often this is called.
void ShortcutMapGlue::keepTheMapCurrent(bool current) {
    beat_.disconnect();
    if (current)
        beat_ = Glib::signal_timeout().connect(
            [this] {
                refresh();
                // Returning true keeps the timer going until it is disconnected.
                return true;
            },
            beat);
}

void ShortcutMapGlue::fill(KeyIntercepts::ShortcutMap& slot) {
    slot.isShowing = [this] { return help_.isVisible(); };
    slot.scroll = [this](MapScroll step) { help_.scroll(step); };
    slot.hide = [this] { showTheMap(false); };
}

void ShortcutMapGlue::watch(Gtk::Application& application) {
    // Covers the windows that exist now; the signal below covers those added later.
    for (Gtk::Window* window : application.get_windows())
        watchWindow(*window);
    added_ = application.signal_window_added().connect([this](Gtk::Window* window) { watchWindow(*window); });
}

void ShortcutMapGlue::watchWindow(Gtk::Window& window) {
    const WeakWidget<Gtk::Window> watched(window);
    // Both the window and this object are held weakly, as either may go before the other. A window
    // becoming active changes nothing.
    window.property_is_active().signal_changed().connect([self = std::weak_ptr(self_), watched] {
        const auto held = self.lock();
        if (const Gtk::Window* changed = watched.get(); held && changed != nullptr && !changed->is_active())
            (*held)->showTheMap(false);
    });
}

} // namespace lumvane
