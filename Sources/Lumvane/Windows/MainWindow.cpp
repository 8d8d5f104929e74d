#include "Lumvane/Windows/MainWindow.h"

#include <string>
#include <vector>

#include "LumvaneCore/Foundation/StandardPath.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/State/AppSettings.h"

extern char** environ;

namespace lumvane {

namespace {

std::vector<std::string> ownEnvironment() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    return environment;
}

} // namespace

MainWindow::MainWindow()
    : session_(std::make_unique<TerminalSession>(Session(Uuid::random(), SessionKind::terminal, StandardPath::homeFolder()),
                                                 false)) {
    set_title("Lumvane");
    set_default_size(900, 560);
    auto& terminal = *session_->terminal();
    const AppSettings settings;
    terminal.setFont(settings.textSize, settings.fontFamily);
    set_child(terminal);
    installTerminalKeyFilter(*this);

    session_->onTitle = [this] {
        const auto& title = session_->session.programTitle;
        set_title(title ? *title : "Lumvane");
    };
    // Until the application model reads session processes, the window closes with its shell.
    terminal.onProcessEnded = [this, ended = terminal.onProcessEnded](std::optional<int> code) {
        ended(code);
        close();
    };
    signal_realize().connect([this] { startShell(); }, false);
}

MainWindow::~MainWindow() { static_cast<void>(session_->end(Diagnostics::Ending::quit)); }

void MainWindow::startShell() {
    session_->start(std::nullopt, ownEnvironment());
    session_->terminal()->focusTerminal();
}

} // namespace lumvane
