// The delegate's glue of the shortcut map: its command, its key slot and the list's headers.

#include "Lumvane/Shell/AppDelegate.h"

namespace lumvane {

void AppDelegate::makeShortcutMap() {
    map_ = std::make_unique<ShortcutMapGlue>(*model_, road_->dispatch, *paletteContent_, road_->windows, *window_);
    const Self self(self_);
    map_->teach = [self](bool teaching) {
        if (const auto held = self.lock())
            (*held)->window_->sidebar().teachTheChord(teaching);
    };
    map_->fill(road_->intercepts.map);
    map_->watch(*application_);
    menuBar_->fill(Action::shortcutMap, [self](const CommandInvocation&, const ChordFront::Target&) {
        if (const auto held = self.lock())
            (*held)->map_->toggle();
    });
}

} // namespace lumvane
