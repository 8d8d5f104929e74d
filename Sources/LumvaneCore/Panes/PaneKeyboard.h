#pragma once

namespace lumvane {

// Which view of a pane takes the keyboard.
enum class PaneKeyboard {
    terminal,  // the pane's terminal view
    emptyPane, // the pane has no terminal; its empty-pane view
};

PaneKeyboard paneKeyboard(bool hasTerminal);

} // namespace lumvane
