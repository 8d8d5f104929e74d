/*
 * Builds the notice's title from the session count and sends it with a fixed body and two buttons,
 * both naming application actions.
 */
#include "Lumvane/Shell/KeptRunningNotice.h"

namespace lumvane {

KeptRunningNotice::KeptRunningNotice(Glib::RefPtr<Gio::Application> application)
    : notice_(std::move(application), id) {}

std::string KeptRunningNotice::title(std::size_t running) {
    return "Lumvane keeps " + std::to_string(running) + (running == 1 ? " session running" : " sessions running");
}

void KeptRunningNotice::post(std::size_t running) {
    // GTK finds the application's actions under the "app." prefix.
    const std::string open = std::string("app.") + openAction;
    notice_.send(title(running), body, open, {{"Open", open}, {"Quit", "app.quit"}});
}

} // namespace lumvane
