#pragma once

#include <functional>
#include <optional>

#include <gtkmm/label.h>

#include "Lumvane/Sidebar/AccessibleRole.h"
#include "Lumvane/Sidebar/SidebarLine.h"
#include "Lumvane/Windows/Artwork.h"
#include "LumvaneCore/Commands/Key.h"

namespace lumvane {

// The line standing in a project group without sessions: a plus, "New session" and the
// new-session chord. It acts on the press itself.
class SidebarNewSessionLine : public AccessibleRole, public SidebarLine {
public:
    static constexpr const char* words = "New session";

    explicit SidebarNewSessionLine(std::optional<Key> chord);

    std::function<void()> onPress;
    // The keyboard layout changed.
    void refreshKeyLabels();

    const Gtk::Label& title() const { return title_; }
    const Gtk::Label& chord() const { return chord_; }
    const Glyph& plus() const { return plus_; }

protected:
    void layout(double width, double height) override;

private:
    void restyle();

    const std::optional<Key> binding_;
    Glyph plus_;
    Gtk::Label title_;
    Gtk::Label chord_;
};

} // namespace lumvane
