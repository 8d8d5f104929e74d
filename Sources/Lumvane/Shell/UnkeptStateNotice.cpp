/*
 * post() takes its text from body() and asks notice_ whether one was already sent; if so, nothing
 * more is sent, even for another folder.
 */
#include "Lumvane/Shell/UnkeptStateNotice.h"

namespace lumvane {

UnkeptStateNotice::UnkeptStateNotice(Glib::RefPtr<Gio::Application> application)
    : notice_(std::move(application), id) {}

std::string UnkeptStateNotice::body(const std::string& folder) {
    return "Nothing can be written to " + folder +
           ". Sessions, projects and settings of this run are lost when Lumvane quits.";
}

void UnkeptStateNotice::post(const std::string& folder) {
    if (!notice_.posted())
        notice_.send(title, body(folder));
}

} // namespace lumvane
