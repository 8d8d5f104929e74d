#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include <gtkmm/application.h>

#include "Lumvane/Shell/AppDelegate.h"
#include "Lumvane/Shell/GraphicalDisplay.h"
#include "Lumvane/Shell/StandardDescriptors.h"

namespace {

// The sessions' shells have ended by now, but the child watches that would have reaped them went
// with the main loop: without this the started program would inherit them as children it never
// waits for.
void reapEndedChildren() {
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

} // namespace

int main(int argc, char* argv[]) {
    lumvane::StandardDescriptors::takeClosed();
    if (const auto missing = lumvane::GraphicalDisplay::open()) {
        std::fprintf(stderr, "%s\n", missing->c_str());
        return 1;
    }
    int status = 0;
    std::optional<std::string> relaunch;
    {
        lumvane::AppDelegate delegate(Gtk::Application::create(lumvane::AppDelegate::applicationId()));
        status = delegate.run(argc, argv);
        relaunch = delegate.relaunchProgram();
    }
    // An installed update starts in this process once the application is gone, with the same
    // arguments; execv returns only when it cannot.
    if (relaunch) {
        reapEndedChildren();
        ::execv(relaunch->c_str(), argv);
    }
    return status;
}
