#pragma once

#include <memory>

#include <gtkmm/applicationwindow.h>

#include "Lumvane/Model/TerminalSession.h"

namespace lumvane {

// The first Lumvane window: one plain terminal session running the user's login shell. It closes
// when the shell ends.
class MainWindow : public Gtk::ApplicationWindow {
public:
    MainWindow();
    ~MainWindow() override;

    TerminalSession& session() { return *session_; }

private:
    void startShell();

    std::unique_ptr<TerminalSession> session_;
};

} // namespace lumvane
