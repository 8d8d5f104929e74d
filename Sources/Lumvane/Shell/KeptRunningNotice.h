#pragma once

#include <cstddef>
#include <string>

#include <giomm/application.h>

#include "Lumvane/Shell/ApplicationNotice.h"

namespace lumvane {

// The one notice that the program runs on with its window closed: the desktop has no icon of ours
// to click, so the notice says how many sessions run and offers the way back ("Open", also its
// default action) and the way out ("Quit"). It stands outside the waiting banners and their
// setting. Main thread only.
class KeptRunningNotice {
public:
    static constexpr const char* id = "kept-running";
    // The application action that brings the main window back.
    static constexpr const char* openAction = "present-main-window";
    static constexpr const char* body = "Its window is closed. Open brings it back, as starting Lumvane again does.";

    explicit KeptRunningNotice(Glib::RefPtr<Gio::Application> application);

    // "Lumvane keeps 1 session running", "Lumvane keeps 3 sessions running".
    static std::string title(std::size_t running);

    // Posts the notice, or puts it up again with the count of now.
    void post(std::size_t running);
    // Takes it back; nothing when it is not up.
    void withdraw() { notice_.withdraw(); }
    bool posted() const { return notice_.posted(); }

private:
    ApplicationNotice notice_;
};

} // namespace lumvane
