#pragma once

#include <memory>

#include <gtkmm/applicationwindow.h>
#include <gtkmm/menubutton.h>

#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Model/TerminalSession.h"
#include "Lumvane/Shell/FrameCoalescer.h"

namespace lumvane {

// The first Lumvane window: the model's current session, or else a plain terminal of its own
// running the user's login shell at home, which closes the window when it ends.
class MainWindow : public Gtk::ApplicationWindow {
public:
    explicit MainWindow(AppModel& model);
    ~MainWindow() override;

    TerminalSession& session() { return *session_; }

    // Puts the main-menu button in the window's title bar.
    void showMainMenu(Gtk::MenuButton& button);

private:
    void startShell();
    void showTitle();

    AppModel& model_;
    std::shared_ptr<TerminalSession> session_;
    bool ownsSession_ = false;
    FrameCoalescer title_;
};

} // namespace lumvane
