// The delegate's glue of the session windows: their actions in the menu's slots, and the list
// they read whenever the main window's list is told of a change.

#include "Lumvane/Shell/AppDelegate.h"

namespace lumvane {

void AppDelegate::makeWindowActions() {
    auto& dispatch = road_->dispatch;
    windowActions_ = std::make_unique<WindowActions>(*model_, detached_, round_, actions_->routines, dispatch.facts,
                                                     dispatch.capture);
    windowActions_->performCaptured = [self = Self(self_)](Action action) {
        if (const auto held = self.lock())
            static_cast<void>((*held)->road_->dispatch.performCaptured(action));
    };
    windowActions_->opened = [self = Self(self_)](SessionWindow& window) {
        if (const auto held = self.lock()) {
            (*held)->application_->add_window(window.window());
            window.attachMenus(*(*held)->menuBar_);
        }
    };
    windowActions_->settings.show = [self = Self(self_)] {
        if (const auto held = self.lock())
            (*held)->makeSettingsWindow().show(nullptr);
    };
    windowActions_->reach(*window_);
    windowActions_->install(*menuBar_);
    // After what the main window installed on the model's events.
    for (auto* event : {&model_->onTitle, &model_->onListMoved, &model_->onWaiting})
        *event = [before = std::move(*event), self = Self(self_)] {
            if (before)
                before();
            if (const auto held = self.lock(); held && (*held)->actions_)
                (*held)->actions_->routines.readWindowsSoon();
        };
}

} // namespace lumvane
