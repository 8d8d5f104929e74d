#include "Lumvane/Shell/UnkeptStateNotice.h"

#include <giomm/notification.h>

namespace lumvane {

UnkeptStateNotice::UnkeptStateNotice(Glib::RefPtr<Gio::Application> application)
    : application_(std::move(application)) {}

std::string UnkeptStateNotice::body(const std::string& folder) {
    return "Nothing can be written to " + folder +
           ". Sessions, projects and settings of this run are lost when Lumvane quits.";
}

void UnkeptStateNotice::post(const std::string& folder) {
    if (posted_)
        return;
    auto notice = Gio::Notification::create(title);
    notice->set_body(body(folder));
    application_->send_notification(id, notice);
    posted_ = true;
}

} // namespace lumvane
