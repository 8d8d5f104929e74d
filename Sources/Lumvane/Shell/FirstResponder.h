#pragma once

#include <functional>

#include <gtkmm/widget.h>

#include "Lumvane/Model/TimestampedTerminalView.h"
#include "Lumvane/Shell/CommandVerdict.h"

namespace lumvane {

// The focus widget a command was given with, for the three commands that act on it: copying,
// pasting and selecting everything, in a terminal or in a text widget. Main thread only.
struct FirstResponder {
    static CommandVerdict::Responder read(Gtk::Widget* widget);
    // Whether the clipboard offers text now.
    static bool clipboardHasText();

    // Each does nothing on a widget that is neither a terminal nor a text widget.
    static void copy(Gtk::Widget& widget);
    // A session's terminal is told `pasted` once the clipboard's text has reached its program.
    static void paste(Gtk::Widget& widget, const std::function<void(TimestampedTerminalView&)>& pasted);
    static void selectAll(Gtk::Widget& widget);
};

} // namespace lumvane
