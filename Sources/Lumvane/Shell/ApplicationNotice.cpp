/*
 * Builds a fresh desktop notification for each send and posts it under the one id held here, with
 * a flag so that a withdrawal reaches the application only after a send.
 */
#include "Lumvane/Shell/ApplicationNotice.h"

#include <giomm/notification.h>

namespace lumvane {

ApplicationNotice::ApplicationNotice(Glib::RefPtr<Gio::Application> application, std::string id)
    : application_(std::move(application)), id_(std::move(id)) {}

void ApplicationNotice::send(const std::string& title, const std::string& body,
                             const std::optional<std::string>& defaultAction, const std::vector<Button>& buttons) {
    auto notice = Gio::Notification::create(title);
    notice->set_body(body);
    if (defaultAction)
        notice->set_default_action(*defaultAction);
    for (const Button& button : buttons)
        notice->add_button(button.label, button.action);
    application_->send_notification(id_, notice);
    posted_ = true;
}

void ApplicationNotice::withdraw() {
    // The flag records what was sent, not what is on screen: a notice the person dismissed still
    // counts until withdrawn.
    if (!posted_)
        return;
    application_->withdraw_notification(id_);
    posted_ = false;
}

} // namespace lumvane
