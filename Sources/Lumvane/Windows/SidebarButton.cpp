/*
 * Sizes, tints and labels the sidebar toggle, and passes a press on to `onPress`. The glyph is
 * drawn again through the interface size and the palette, the spoken label when the keyboard
 * layout changes.
 */
#include "Lumvane/Windows/SidebarButton.h"

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/Commands/Action.h"

namespace lumvane {

// The type name makes gtkmm register a class of its own for the button, which the class set-up in
// ButtonRole depends on.
SidebarButton::SidebarButton(const Keymap& keymap) : Glib::ObjectBase("LumvaneSidebarButton"), keymap_(keymap) {
    const double side = InterfaceSize::shared().scale().scaled(sideAt100);
    set_size_request(static_cast<int>(side), static_cast<int>(side));
    InterfaceSize::shared().paint(*this, [](SidebarButton& button) {
        const double points = InterfaceSize::shared().scale().scaled(15);
        // The glyph keeps a ratio of 18 to 15: at 100% it is 18 wide and 15 high.
        button.glyph().show("sidebar-leading.svg", points * 18 / 15, points);
        button.queue_allocate();
    });
    DisplaySettings::shared().paint(glyph(), [](Glyph& glyph) {
        glyph.setTint(Surfaces::colour(DisplaySettings::shared().palette().sidebarButtonGlyph));
    });

    relabel();
    // track_obj ties the handler to the button, so the connection ends with it.
    KeyboardLabels::layoutChanged().connect(sigc::track_obj([this] { relabel(); }, *this));
}

void SidebarButton::relabel() { Surfaces::accessibleLabel(*this, accessibleLabel()); }

std::string SidebarButton::accessibleLabel() const {
    std::string label(title(Action::toggleSidebar));
    // An unbound action leaves the bare title, with no comma after it.
    if (const auto key = keymap_[Action::toggleSidebar])
        label += ", " + KeyboardLabels::current().text(*key);
    return label;
}

void SidebarButton::pressed() {
    if (onPress)
        onPress();
}

} // namespace lumvane
