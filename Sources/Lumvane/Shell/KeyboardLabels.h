#pragma once

#include <unordered_map>

#include <gdk/gdk.h>
#include <sigc++/signal.h>

#include "LumvaneCore/Commands/KeyLabels.h"

namespace lumvane {

// What the current keyboard layout prints on the keys the key map uses, and how its characters
// map to the Latin layout's. Both are read on every key press and menu refresh, so they are built
// once per layout. GTK reports no change of layout, so the key monitor shows every key event here:
// a press in another layout, or one whose key now prints something else (a layout loaded over the
// same index), rebuilds them. On X11 the display itself tells of a new keymap or another group, so
// a change made outside our windows shows before the next key. Main thread only.
class KeyboardLabels {
public:
    using CarriedToLatin = std::unordered_map<char32_t, char32_t>;

    KeyboardLabels() = delete;

    // The caps of the layout last typed in (the first before any key); no caps at all when the
    // display's keyboard cannot be read.
    static const KeyLabels& current();
    // Each character the layout prints, plain or shifted, to the one the first layout that types
    // Latin letters prints on that key; empty when no layout does.
    static const CarriedToLatin& carriedToLatin();

    // A key press or release seen by the key monitor.
    static void noteKeyEvent(GdkEvent* event);
    // From now on the default display's keyboard changes rebuild the labels as they happen, where
    // the display tells of them (X11); elsewhere only key events do. Once is enough.
    static void watchDisplay();
    // Emitted after a rebuild that changed the labels.
    static sigc::signal<void()>& layoutChanged();
};

} // namespace lumvane
