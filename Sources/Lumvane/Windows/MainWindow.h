#pragma once

#include <optional>
#include <string>

#include <gtkmm/applicationwindow.h>

#include "Lumvane/Engine/TerminalView.h"

namespace lumvane {

// The first Lumvane window: one terminal running the user's login shell. It closes when the shell
// ends.
class MainWindow : public Gtk::ApplicationWindow {
public:
    MainWindow();

    TerminalView& terminal() { return terminal_; }

private:
    void startShell();

    TerminalView terminal_;
    std::optional<std::string> shellFolder_; // as the shell last reported it
};

} // namespace lumvane
