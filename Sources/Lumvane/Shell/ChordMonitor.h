#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <gdkmm/event.h>
#include <gtkmm/window.h>

#include "Lumvane/Model/TimestampedTerminalView.h"
#include "Lumvane/Shell/KeyRoad.h"
#include "Lumvane/Shell/WeakWidget.h"

namespace lumvane {

// The application's one key watch: every key event of every window of ours passes here before any
// widget sees it, and goes on, or is withheld, as the key road decides. A chord the key map binds
// is performed through the `perform` hook; a press for the terminal tells the `terminalInput`
// hook; a command chord in a text widget becomes the widget's own edit. GTK offers no monitor of
// all events, so each window gets one legacy controller in the capture phase, the one kind of
// controller that can withhold a key release. Main thread only.
class ChordMonitor {
public:
    using Performed = KeyRoad::Performed;

    // Set once by the owner; each holds its owner weakly.
    struct Hooks {
        std::function<const Keymap&()> keymap;
        std::function<Performed(Action)> perform;
        std::function<InputOwnership::Focus()> inputFocus;
        std::function<bool(const KeyPress&)> intercept;
        std::function<void(TimestampedTerminalView&)> terminalInput;
        std::function<void(Modifiers)> modifiersChanged;
    };

    explicit ChordMonitor(Hooks hooks);
    ChordMonitor(const ChordMonitor&) = delete;
    ChordMonitor& operator=(const ChordMonitor&) = delete;

    // Watches one window (made outside the application, or before it was added); false when it
    // was watched already.
    bool watch(Gtk::Window& window);

    // The modifiers held now: GTK has no reading of them outside an event.
    Modifiers held() const { return road_.held(); }

private:
    bool handle(const Glib::RefPtr<const Gdk::Event>& event, Gtk::Window& window);
    KeyRoad::Where where(Gtk::Window& window);
    void keyboardMayHaveLeft();
    bool watchesActiveWindow() const;
    // Performs a command chord in a text widget as that widget's own edit; false for other chords.
    static bool editText(Gtk::Widget& text, const KeyPress& press);

    Hooks hooks_;
    KeyRoad road_;
    std::vector<std::pair<WeakWidget<Gtk::Window>, int>> windows_;
    int nextWindow_ = 1;
    std::uint64_t surface_ = 0;
    std::pair<const void*, const void*> lastSurface_{nullptr, nullptr};
    // The windows' controllers may outlive the monitor.
    std::shared_ptr<ChordMonitor*> self_ = std::make_shared<ChordMonitor*>(this);
};

} // namespace lumvane
