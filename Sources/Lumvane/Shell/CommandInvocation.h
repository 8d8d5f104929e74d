#pragma once

#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/WeakWidget.h"
#include "LumvaneCore/Commands/CommandContext.h"

namespace lumvane {

// A command's place as it was when the command was given: its context, with the window it came
// from and that window's focus widget, both held weakly, and whether a panel stood in front. Kept
// while a palette or sheet is open, and checked again before it is acted on.
struct CommandInvocation {
    CommandContext context;
    WeakWidget<Gtk::Window> window;
    WeakWidget<Gtk::Widget> firstResponder;
    bool panelInFront = false;
};

} // namespace lumvane
