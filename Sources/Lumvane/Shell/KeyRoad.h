#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>

#include <gdkmm/enums.h>

#include "Lumvane/Shell/KeyPress.h"
#include "Lumvane/Shell/Performed.h"
#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/ChordReleases.h"
#include "LumvaneCore/Commands/InputOwnership.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Commands/ModifierReleases.h"

namespace lumvane {

// The decisions of the key monitor over one key event, from its keycode and modifier state to
// where it goes, with the receipts that make its repeats, its release and the modifier changes
// around it go where it went. It touches no widget: the monitor reads the window and the focus,
// delivers the outcome, and hands the surfaces and the performer in as callbacks. Asked on every
// key event, so nothing here allocates for a key of the key map. Main thread only.
class KeyRoad {
public:
    using Performed = lumvane::Performed;

    // Where an event goes.
    enum class Delivery {
        withheld, // kept from every view
        passes,   // goes on to the focused view
        local,    // goes on to the local control that holds the keyboard
        terminal, // goes on to the focused terminal
    };

    // The window an event lands in (its number; none without one) and the surface counter of the
    // monitor, which changes with the active window or its focus widget.
    struct Where {
        std::optional<int> window;
        std::uint64_t surface = 0;
    };

    struct Hooks {
        const Keymap& keymap;
        // Surfaces that see a press before the ownership rules; true takes it.
        const std::function<bool(const KeyPress&)>& intercept;
        const std::function<InputOwnership::Focus()>& focus;
        const std::function<Performed(Action)>& perform;
    };

    struct Outcome {
        Delivery delivery = Delivery::passes;
        KeyPress press;
        InputOwnership::Focus focus = InputOwnership::Focus::workspace();
    };

    // The virtual key codes of the modifier keys.
    static constexpr std::uint16_t firstModifierCode = 54;
    static constexpr std::uint16_t lastModifierCode = 63;
    static bool isModifierCode(std::uint16_t code) { return code >= firstModifierCode && code <= lastModifierCode; }

    // A key going down (a repeat when it is down already) or coming up. `keycode` is the event's
    // XKB keycode, `state` its modifier state, which is the state before the event.
    Outcome press(std::uint32_t keycode, Gdk::ModifierType state, unsigned keyval, std::uint32_t time, Where where,
                  const Hooks& hooks);
    Outcome release(std::uint32_t keycode, Gdk::ModifierType state, Where where,
                    const std::function<InputOwnership::Focus()>& focus);

    // The keyboard went to a window the monitor does not see (a sheet, a dialog, another
    // program's): the keys down then are let go there, so the next press of one is no repeat.
    void keyboardLeft() { keysDown_.reset(); }

    // The modifiers held after the last event seen.
    Modifiers held() const { return held_; }
    // Whether the last modifier event changed what is held.
    bool heldChanged() const { return heldChanged_; }

private:
    // Keys off the key map's table still get receipts, under codes no key of the table has.
    static std::uint16_t receiptCode(std::uint32_t keycode, const std::optional<std::uint16_t>& code);

    Outcome pressed(std::uint16_t code, const KeyPress& press, Where where, const Hooks& hooks);
    Outcome modifierChanged(std::uint16_t code, bool down, Gdk::ModifierType state, Where where,
                            const std::function<InputOwnership::Focus()>& focus);
    // The raw modifier flags of the modifier keys now down, as a modifier change reports them.
    std::uint64_t modifierFlags() const;
    bool isDown(std::uint32_t keycode) const { return keycode < keysDown_.size() && keysDown_.test(keycode); }
    void setDown(std::uint32_t keycode, bool down);
    void hold(Modifiers held);

    ChordReleases releases_;
    ModifierReleases modifiers_;
    std::bitset<256> keysDown_;
    std::bitset<lastModifierCode - firstModifierCode + 1> modifierKeysDown_;
    Modifiers held_;
    bool heldChanged_ = false;
};

} // namespace lumvane
