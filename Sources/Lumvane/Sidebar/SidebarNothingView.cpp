/*
 * Shows one fixed string as a single ellipsized label, centred on the view's height behind a
 * margin that doesn't scale, with ink and font set through paint callbacks.
 */
#include "Lumvane/Sidebar/SidebarNothingView.h"

#include <algorithm>
#include <cmath>

#include "Lumvane/SettingsWindow/DisplaySettings.h"
#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

namespace {

constexpr double margin = 16;

} // namespace

SidebarNothingView::SidebarNothingView(const std::string& words)
    : Glib::ObjectBase("LumvaneSidebarNothingView"), AccessibleRole(GTK_ACCESSIBLE_ROLE_LABEL), words(words),
      label_(words) {
    set_focusable(false);
    label_.set_xalign(0);
    label_.set_ellipsize(Pango::EllipsizeMode::END);
    label_.set_single_line_mode(true);
    add(label_);
    Surfaces::accessibleLabel(*this, words);
    DisplaySettings::shared().paint(*this, [](SidebarNothingView& view) { Surfaces::ink(view.label_, Surfaces::label(2)); });
    InterfaceSize::shared().paint(*this, [](SidebarNothingView& view) {
        Surfaces::font(view.label_, InterfaceSize::shared().scale().scaled(13));
        view.queue_allocate();
    });
}

void SidebarNothingView::layout(double width, double height) {
    const Size natural = fitting(label_);
    // The margin comes off both sides: a view 200 wide leaves the label at most 168, and one
    // narrower than 32 leaves it 0 rather than a negative width.
    const double room = std::max(width - 2 * margin, 0.0);
    place(label_, {margin, std::round((height - natural.height) / 2), std::min(natural.width, room), natural.height});
}

} // namespace lumvane
