#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/window.h>

namespace lumvane {

// Asks the person for a folder, over a window. The real one is the desktop's file chooser in
// folder mode; tests give a stand-in that answers at once or later. Main thread only.
class FolderChooser {
public:
    using Answer = std::function<void(std::optional<std::string> folder)>;

    virtual ~FolderChooser() = default;
    // Modal over `over`, opening in `startingIn`; `then` runs once, with the chosen folder or none.
    virtual void choose(Gtk::Window& over, const std::string& startingIn, Answer then) = 0;

    // The desktop's chooser.
    static std::unique_ptr<FolderChooser> desktop();
};

} // namespace lumvane
