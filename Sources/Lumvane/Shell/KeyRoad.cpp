/*
 * Decides where each key event goes and keeps a record, so that later events of the same key can
 * follow it. Press and release both translate the keycode first and send modifier keys down one
 * common path. Any other press goes to the intercepting surfaces, then to the ownership rules for
 * the focus, then perhaps to the performer, and leaves a receipt that its release looks up. One
 * set of keys down tells repeats from first presses, the other rebuilds the modifiers held.
 */
#include "Lumvane/Shell/KeyRoad.h"

#include <array>

#include "Lumvane/Engine/HardwareKeys.h"
#include "Lumvane/Shell/EventModifiers.h"

namespace lumvane {

namespace {

// What each modifier key holds, from right command (54) to function (63); caps lock and function
// hold nothing the key map reads.
constexpr std::array<Modifiers, 10> modifierOfCode{
    Modifiers{8}, Modifiers{8}, Modifiers{4}, Modifiers{}, Modifiers{2},
    Modifiers{1}, Modifiers{4}, Modifiers{2}, Modifiers{1}, Modifiers{},
};

// The other key of the same family (left and right shift, say); the key itself for the two lone
// ones.
constexpr std::array<std::uint16_t, 10> twinOfCode{55, 54, 60, 57, 61, 62, 56, 58, 59, 63};

// Code 56 gives index 2. A code below firstModifierCode would wrap round, so callers check
// isModifierCode first.
constexpr std::size_t modifierIndex(std::uint16_t code) { return code - KeyRoad::firstModifierCode; }

// Past every code of the key map's table.
constexpr std::uint16_t offTableCodes = 256;

} // namespace

std::uint16_t KeyRoad::receiptCode(std::uint32_t keycode, const std::optional<std::uint16_t>& code) {
    // The mask keeps the sum within 16 bits: keycode 200 becomes 456, and the largest result is
    // 256 + 32767 = 33023.
    return code ? *code : static_cast<std::uint16_t>(offTableCodes + (keycode & 0x7fff));
}

// Keycodes of 256 and up are not tracked, so their presses never count as repeats.
void KeyRoad::setDown(std::uint32_t keycode, bool down) {
    if (keycode < keysDown_.size())
        keysDown_.set(keycode, down);
}

void KeyRoad::hold(Modifiers held) {
    // Compared before held_ is overwritten, or the change would be lost.
    heldChanged_ = held != held_;
    held_ = held;
}

KeyRoad::Outcome KeyRoad::press(std::uint32_t keycode, Gdk::ModifierType state, unsigned keyval, std::uint32_t time,
                                Where where, const Hooks& hooks) {
    const auto virtualCode = HardwareKeys::virtualKeyCode(keycode);
    if (virtualCode && isModifierCode(*virtualCode)) {
        setDown(keycode, true);
        return modifierChanged(*virtualCode, true, state, where, hooks.focus);
    }
    hold(modifiers(state));
    // isDown must be read before setDown marks the key, otherwise the first press would already
    // look like a repeat.
    const KeyPress press{virtualCode, chordModifiers(virtualCode, state), isDown(keycode), keyval, time};
    setDown(keycode, true);
    return pressed(receiptCode(keycode, virtualCode), press, where, hooks);
}

KeyRoad::Outcome KeyRoad::pressed(std::uint16_t code, const KeyPress& press, Where where, const Hooks& hooks) {
    const bool command = press.held.contains(Modifiers::command);
    if (hooks.intercept && hooks.intercept(press)) {
        // A taken press gets a receipt too, so its release can be withheld as well. The focus is
        // not asked for here, and the outcome keeps its default one.
        releases_.down(code, true, where.window, where.surface, false, command);
        return {Delivery::withheld, press};
    }
    const auto focus = hooks.focus();
    const bool terminal = focus.isTerminal();
    const auto path = InputOwnership::path(code, press.held, focus, hooks.keymap);
    const auto action = path.action();
    // A repeat is dropped when the earlier receipt retains it or when its action must not repeat.
    // Returning here leaves the receipt of the first press as it was.
    if (press.isRepeat &&
        (releases_.retainsRepeat(code, path.isApp(), where.window, where.surface, terminal, command) ||
         (action && !allowsKeyRepeat(*action))))
        return {Delivery::withheld, press, focus};

    Delivery delivery = Delivery::withheld;
    if (InputOwnership::passesToNativeHelp(code, press.held, focus, hooks.keymap, press.isRepeat) ||
        InputOwnership::performNativeKeyEquivalent(code, press.held, focus, hooks.keymap, press.isRepeat,
                                                   [] { return false; })) {
        // No desktop here searches an application's menus or offers key equivalents of its own:
        // the command chord is only kept from the terminal.
        delivery = Delivery::withheld;
    } else if (action) {
        // An action the performer disowns goes on to the focused view instead of being swallowed.
        delivery = hooks.perform(*action) == Performed::notOurs ? Delivery::passes : Delivery::withheld;
    } else if (path.isApp()) {
        // The key belongs to the program but carries no action, so nothing runs and no view sees
        // it.
        delivery = Delivery::withheld;
    } else {
        delivery = std::holds_alternative<InputOwnership::Path::Terminal>(path.value) ? Delivery::terminal
                                                                                       : Delivery::local;
    }
    // The window, surface and focus noted here were read before the action ran, even if it moved
    // the keyboard.
    releases_.down(code, delivery == Delivery::withheld, where.window, where.surface, delivery == Delivery::terminal,
                   command);
    return {delivery, press, focus};
}

KeyRoad::Outcome KeyRoad::release(std::uint32_t keycode, Gdk::ModifierType state, Where where,
                                  const std::function<InputOwnership::Focus()>& focus) {
    const auto virtualCode = HardwareKeys::virtualKeyCode(keycode);
    setDown(keycode, false);
    if (virtualCode && isModifierCode(*virtualCode))
        return modifierChanged(*virtualCode, false, state, where, focus);
    hold(modifiers(state));
    const KeyPress press{virtualCode, chordModifiers(virtualCode, state), false, 0, 0};
    const auto now = focus();
    // The receipt is asked first, so the short circuit cannot skip it on any release.
    const bool withheld = releases_.up(receiptCode(keycode, virtualCode), where.window, where.surface, now.isTerminal()) ||
                          InputOwnership::retainsRelease(press.held, now);
    return {withheld ? Delivery::withheld : Delivery::passes, press, now};
}

KeyRoad::Outcome KeyRoad::modifierChanged(std::uint16_t code, bool down, Gdk::ModifierType state, Where where,
                                          const std::function<InputOwnership::Focus()>& focus) {
    const std::size_t index = modifierIndex(code);
    // Updated before anything below reads it, since both the twin test and modifierFlags need the
    // state after this event.
    modifierKeysDown_.set(index, down);
    // The event's state is the state before it: the key's own part comes from the keys down.
    Modifiers held = modifiers(state);
    const Modifiers own = modifierOfCode[index];
    if (down)
        held = held | own;
    else if (!modifierKeysDown_.test(modifierIndex(twinOfCode[index])))
        held = Modifiers{held.rawValue & ~own.rawValue};
    hold(held);
    const auto now = focus();
    const bool withheld = modifiers_.changed(code, modifierFlags(), InputOwnership::retainsModifier(code, held, now),
                                             where.window, where.surface, now.isTerminal());
    return {withheld ? Delivery::withheld : Delivery::passes, KeyPress{code, held, false, 0, 0}, now};
}

std::uint64_t KeyRoad::modifierFlags() const {
    std::uint64_t flags = 0;
    for (std::uint16_t code = firstModifierCode; code <= lastModifierCode; ++code)
        if (modifierKeysDown_.test(modifierIndex(code)))
            if (const auto masks = ModifierReleases::masks(code))
                flags |= masks->device | masks->aggregate;
    return flags;
}

} // namespace lumvane
