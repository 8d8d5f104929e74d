#include "Lumvane/Windows/MainWindow.h"

#include <gtkmm/headerbar.h>

#include "Lumvane/Shell/ProcessEnvironment.h"
#include "LumvaneCore/Foundation/StandardPath.h"
#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

MainWindow::MainWindow(AppModel& model)
    : model_(model), session_(model.current()), ownsSession_(!session_), title_(*this, [this] { showTitle(); }) {
    set_title("Lumvane");
    set_default_size(900, 560);
    if (ownsSession_) {
        session_ = std::make_shared<TerminalSession>(
            Session(Uuid::random(), SessionKind::terminal, StandardPath::homeFolder()), false);
        const auto& settings = model.settings().settings();
        session_->terminal()->setFont(settings.textSize, settings.fontFamily);
        // A terminal of the window's own closes the window with its shell.
        auto& terminal = *session_->terminal();
        terminal.onProcessEnded = [this, ended = terminal.onProcessEnded](std::optional<int> code) {
            ended(code);
            close();
        };
    }
    set_child(*session_->terminal());
    installTerminalKeyFilter(*this);
    // A program may set its title millions of times a second: the window shows the latest once
    // per frame.
    model.onTitle = [this] { title_.request(); };
    if (ownsSession_)
        session_->onTitle = model.onTitle;
    signal_realize().connect([this] { startShell(); }, false);
}

MainWindow::~MainWindow() {
    model_.onTitle = nullptr;
    if (ownsSession_)
        static_cast<void>(session_->end(Diagnostics::Ending::quit));
}

void MainWindow::showTitle() {
    const auto& title = session_->session.programTitle;
    set_title(title ? *title : "Lumvane");
}

void MainWindow::showMainMenu(Gtk::MenuButton& button) {
    auto* bar = Gtk::make_managed<Gtk::HeaderBar>();
    bar->pack_end(button);
    set_titlebar(*bar);
}

// A restored session starts when it is first shown; a stopped one stays stopped.
void MainWindow::startShell() {
    if (ownsSession_ || session_->awaitingStart)
        session_->start(std::nullopt, ProcessEnvironment::own());
    session_->terminal()->focusTerminal();
}

} // namespace lumvane
