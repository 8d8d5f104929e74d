#pragma once

#include <optional>
#include <string>
#include <vector>

#include <giomm/application.h>

namespace lumvane {

// A notice of the application's own under a fixed id, through the desktop's notifications: sent
// again, it takes the place of the one up. Main thread only.
class ApplicationNotice {
public:
    struct Button {
        std::string label;
        std::string action; // a detailed action name, such as "app.quit"
    };

    ApplicationNotice(Glib::RefPtr<Gio::Application> application, std::string id);

    // Puts the notice up, or up again with these words; `defaultAction` answers a click on the
    // notice itself.
    void send(const std::string& title, const std::string& body, const std::optional<std::string>& defaultAction = {},
              const std::vector<Button>& buttons = {});
    // Takes it back; nothing when it is not up.
    void withdraw();
    bool posted() const { return posted_; }

private:
    Glib::RefPtr<Gio::Application> application_;
    const std::string id_;
    bool posted_ = false;
};

} // namespace lumvane
