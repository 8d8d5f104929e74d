#include "Lumvane/Sidebar/SessionSidebar.h"

#include "Lumvane/SettingsWindow/InterfaceSize.h"
#include "Lumvane/Sidebar/TextRuler.h"
#include "Lumvane/Windows/Surfaces.h"

namespace lumvane {

std::optional<SessionSidebar::MeasuredRail> SessionSidebar::measuredRail_;
std::optional<SessionSidebar::MeasuredNames> SessionSidebar::measuredNames_;

TrailingRail SessionSidebar::rail() {
    const InterfaceScale scale = InterfaceSize::shared().scale();
    if (!measuredRail_ || measuredRail_->scale != scale) {
        const double lane = TextRuler::shared().width("\u23180", Surfaces::systemFont(scale.scaled(11)), true);
        measuredRail_ = MeasuredRail{scale, TrailingRail{8, lane, scale.scaled(6)}};
    }
    return measuredRail_->rail;
}

SessionSidebar::NameMeasures SessionSidebar::nameMeasures() {
    const InterfaceScale scale = InterfaceSize::shared().scale();
    if (!measuredNames_ || measuredNames_->scale != scale) {
        auto& ruler = TextRuler::shared();
        const NameMeasures measures{
            ruler.averageCharacter(Surfaces::systemFont(scale.scaled(13))),
            ruler.averageCharacter(Surfaces::systemFont(scale.scaled(11), Pango::Weight::SEMIBOLD)),
            ruler.width("999d", Surfaces::systemFont(scale.scaled(11)))};
        measuredNames_ = MeasuredNames{scale, measures};
    }
    return measuredNames_->measures;
}

} // namespace lumvane
