#include "Lumvane/Shell/KeptRunningNotice.h"

#include <giomm/notification.h>

namespace lumvane {

KeptRunningNotice::KeptRunningNotice(Glib::RefPtr<Gio::Application> application)
    : application_(std::move(application)) {}

std::string KeptRunningNotice::title(std::size_t running) {
    return "Lumvane keeps " + std::to_string(running) + (running == 1 ? " session running" : " sessions running");
}

void KeptRunningNotice::post(std::size_t running) {
    const std::string open = std::string("app.") + openAction;
    auto notice = Gio::Notification::create(title(running));
    notice->set_body(body);
    notice->set_default_action(open);
    notice->add_button("Open", open);
    notice->add_button("Quit", "app.quit");
    application_->send_notification(id, notice);
    posted_ = true;
}

void KeptRunningNotice::withdraw() {
    if (!posted_)
        return;
    application_->withdraw_notification(id);
    posted_ = false;
}

} // namespace lumvane
