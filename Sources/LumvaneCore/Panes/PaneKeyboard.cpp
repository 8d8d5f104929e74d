/*
 * Gives the keyboard to the terminal view whenever there is one.
 */
#include "LumvaneCore/Panes/PaneKeyboard.h"

namespace lumvane {

PaneKeyboard paneKeyboard(bool hasTerminal) {
    return hasTerminal ? PaneKeyboard::terminal : PaneKeyboard::emptyPane;
}

} // namespace lumvane
