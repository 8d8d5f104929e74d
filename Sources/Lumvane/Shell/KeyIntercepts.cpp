/*
 * Offers one key press to each surface in turn and reports whether one of them took it. The quit
 * question ends the matter by itself, while the settings window and the map can let the press go
 * on. Slots are tested before they are called, so an empty one declines.
 */
#include "Lumvane/Shell/KeyIntercepts.h"

#include <variant>

#include "LumvaneCore/Commands/InputOwnership.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Commands/ShortcutMapPress.h"

namespace lumvane {

bool KeyIntercepts::operator()(const KeyPress& press) const {
    if (quit.asking && quit.asking()) {
        // A press without a code is judged as noCode, and the question still takes it.
        const QuitPress answer = quitPress(press.code.value_or(KeyPress::noCode), press.key(), press.isRepeat, Keymap::standard());
        if (quit.answer)
            quit.answer(answer, answer == QuitPress::cancel ? "escape" : "key");
        return true;
    }
    // One of the map and the find judges a press, chosen by what was up when it came.
    const bool mapWasShowing = mapIsShowing();
    if (settingsTake(press) || mapTakes(press))
        return true;
    // Hiding the map inside mapTakes does not open the way to the find: a press that closes the
    // map and then routes on skips it.
    return !mapWasShowing && find.intercept && find.intercept(press);
}

bool KeyIntercepts::settingsTake(const KeyPress& press) const {
    if (!settings.isActive || !settings.isActive())
        return false;
    // The stamp does not take the press, so this runs before the Escape test and the key goes on.
    if (settings.composing && settings.stampComposition && settings.composing())
        settings.stampComposition(press);
    // While the map is up, Escape is left for mapTakes.
    return press.code && InputOwnership::closesSettings(*press.code, press.held) && !mapIsShowing() &&
           settings.pressedEscape && settings.pressedEscape(press);
}

bool KeyIntercepts::mapTakes(const KeyPress& press) const {
    const bool showing = mapIsShowing();
    const auto met = ShortcutMapPress::of(press.key(), press.code, press.held, press.isRepeat, showing, Keymap::standard());
    if (const auto* scroll = std::get_if<ShortcutMapPress::Scroll>(&met.value)) {
        if (map.scroll)
            map.scroll(scroll->step);
        return true;
    }
    const bool closes = std::holds_alternative<ShortcutMapPress::CloseOnly>(met.value) ||
                        std::holds_alternative<ShortcutMapPress::CloseThenRoute>(met.value);
    if (closes && map.hide)
        map.hide();
    return !std::holds_alternative<ShortcutMapPress::Route>(met.value) &&
           !std::holds_alternative<ShortcutMapPress::CloseThenRoute>(met.value);
}

} // namespace lumvane
