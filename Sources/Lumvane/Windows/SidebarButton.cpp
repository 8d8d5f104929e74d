#include "Lumvane/Windows/SidebarButton.h"

#include <cmath>

#include <gtkmm/gestureclick.h>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Shell/KeyboardLabels.h"
#include "Lumvane/Windows/Surfaces.h"
#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Panes/CoverRects.h"

namespace lumvane {

SidebarButton::SidebarButton(const Keymap& keymap) : keymap_(keymap) {
    const double side = InterfaceSize::shared().scale().scaled(sideAt100);
    set_size_request(static_cast<int>(side), static_cast<int>(side));
    InterfaceSize::shared().paint(*this, [](SidebarButton& button) {
        const double points = InterfaceSize::shared().scale().scaled(15);
        button.glyph_.show("sidebar-leading.svg", points * 18 / 15, points);
        button.queue_allocate();
    });
    DisplaySettings::shared().paint(glyph_, [](Glyph& glyph) {
        glyph.setTint(Surfaces::colour(DisplaySettings::shared().palette().sidebarButtonGlyph));
    });
    add(glyph_);

    auto click = Gtk::GestureClick::create();
    click->set_button(GDK_BUTTON_PRIMARY);
    click->signal_pressed().connect([this](int, double x, double y) { press(inWindow({x, y})); });
    add_controller(click);

    Surfaces::accessibleLabel(*this, accessibleLabel());
}

void SidebarButton::setCoveredByTheList(Rect covered) {
    if (covered == covered_)
        return;
    covered_ = covered;
    pointerAnswerChanged();
}

std::string SidebarButton::accessibleLabel() const {
    std::string label(title(Action::toggleSidebar));
    if (const auto key = keymap_[Action::toggleSidebar])
        label += ", " + KeyboardLabels::current().text(*key);
    return label;
}

bool SidebarButton::answersPointer(Point window) const { return !within(window, covered_); }

std::vector<Rect> SidebarButton::pointerRects() const {
    const Point origin = fromWindow(covered_.origin());
    return CoverRects::exposed(bounds(), {origin.x, origin.y, covered_.width, covered_.height});
}

void SidebarButton::layout(double width, double height) {
    const double w = glyph_.width(), h = glyph_.height();
    place(glyph_, {std::round((width - w) / 2), std::round((height - h) / 2), w, h});
}

void SidebarButton::press(Point window) {
    if (within(window, covered_))
        return;
    if (onPress)
        onPress();
}

} // namespace lumvane
