#pragma once

#include <string>

#include <giomm/application.h>

#include "Lumvane/Shell/ApplicationNotice.h"

namespace lumvane {

// The one word to the user that the state folder cannot be written: the program runs on, but
// the sessions, projects and settings of this run are lost when it quits. The log has a line per
// file; the notice comes once a run, through the desktop's notifications. Main thread only.
class UnkeptStateNotice {
public:
    static constexpr const char* id = "state-not-kept";
    static constexpr const char* title = "Lumvane cannot keep its state";

    explicit UnkeptStateNotice(Glib::RefPtr<Gio::Application> application);

    // "Nothing can be written to <folder>. ..."
    static std::string body(const std::string& folder);

    // Posts the notice naming the folder, the first time only.
    void post(const std::string& folder);

private:
    ApplicationNotice notice_;
};

} // namespace lumvane
