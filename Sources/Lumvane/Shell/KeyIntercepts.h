#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "Lumvane/Shell/KeyPress.h"
#include "LumvaneCore/Commands/MapScroll.h"
#include "LumvaneCore/Sessions/QuitPress.h"

namespace lumvane {

// The surfaces that see a key press before the key map does, in their fixed order: the quit
// question, the settings window, the shortcut map, then the active window's open find. A surface
// fills its slot when it is made; an empty slot lets every key by. The quit question comes first so
// that no key, not even the settings window's Escape, ends it unanswered. Main thread only.
class KeyIntercepts {
public:
    struct QuitQuestion {
        std::function<bool()> asking;
        // `by` says who answered: "key" for the quit chord, "escape".
        std::function<void(QuitPress, std::string_view by)> answer;
    };
    struct SettingsWindow {
        std::function<bool()> isActive;
        // Whether the font picker's filter field is composing text with an input method.
        std::function<bool()> composing;
        // The press the filter field's composition will see: its time and its key.
        std::function<void(const KeyPress&)> stampComposition;
        // An Escape without modifiers; true when the window took it.
        std::function<bool(const KeyPress&)> pressedEscape;
    };
    struct ShortcutMap {
        std::function<bool()> isShowing;
        std::function<void(MapScroll)> scroll;
        std::function<void()> hide;
    };
    struct Find {
        // The active window's open find judges the press; false without one.
        std::function<bool(const KeyPress&)> intercept;
    };

    QuitQuestion quit;
    SettingsWindow settings;
    ShortcutMap map;
    Find find;

    // True takes the press.
    bool operator()(const KeyPress& press) const;

private:
    bool mapIsShowing() const { return map.isShowing && map.isShowing(); }
    bool settingsTake(const KeyPress& press) const;
    bool mapTakes(const KeyPress& press) const;
};

} // namespace lumvane
