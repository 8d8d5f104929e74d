#include "Lumvane/Windows/MainWindow.h"

#include <pwd.h>
#include <unistd.h>

#include <glibmm/miscutils.h>

#include "Lumvane/Model/ClickedLink.h"
#include "LumvaneCore/Foundation/StandardPath.h"
#include "LumvaneCore/State/SurfacePalette.h"

extern char** environ;

namespace lumvane {

namespace {

// The login shell: SHELL, else the user's shell in the password database, else /bin/sh.
std::string loginShell() {
    if (const char* shell = std::getenv("SHELL"); shell != nullptr && *shell != '\0')
        return shell;
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_shell != nullptr && *user->pw_shell != '\0')
        return user->pw_shell;
    return "/bin/sh";
}

// The application's own environment, with the terminal's identity.
std::vector<std::string> shellEnvironment() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const auto name = text.substr(0, text.find('='));
        if (name != "TERM" && name != "COLORTERM" && name != "TERM_PROGRAM" && name != "TERM_PROGRAM_VERSION")
            environment.emplace_back(text);
    }
    environment.emplace_back("TERM=xterm-256color");
    environment.emplace_back("COLORTERM=truecolor");
    return environment;
}

} // namespace

MainWindow::MainWindow() {
    set_title("Lumvane");
    set_default_size(900, 560);
    const auto& palette = SurfacePalette::standard();
    terminal_.setColours(palette.paneText, palette.paneFill);
    terminal_.setFont(std::nullopt, 12);
    set_child(terminal_);
    installTerminalKeyFilter(*this);

    terminal_.onTitle = [this](const std::string& title) { set_title(title.empty() ? "Lumvane" : title); };
    terminal_.onProcessEnded = [this](std::optional<int>) { close(); };
    terminal_.onCurrentFolder = [this](const std::string& folder) { shellFolder_ = folder; };
    terminal_.onOpenLink = [this](const std::string& uri) { ClickedLink::open(uri, shellFolder_); };
    signal_realize().connect([this] { startShell(); }, false);
}

void MainWindow::startShell() {
    const std::string shell = loginShell();
    const auto refused = terminal_.start({shell, {"-l"}, shellEnvironment(), StandardPath::homeFolder()});
    if (refused) {
        terminal_.feed("Lumvane could not start " + shell + ": " + *refused + "\r\n");
        return;
    }
    terminal_.focusTerminal();
}

} // namespace lumvane
