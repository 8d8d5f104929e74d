// The delegate's glue of the row, pane and list actions and of the session list's intents.

#include "Lumvane/Shell/AppDelegate.h"

namespace lumvane {

void AppDelegate::makeRowActions() {
    auto& facts = road_->dispatch.facts;
    rowActions_ = std::make_unique<RowActions>(*model_, actions_->routines, detached_, facts);
    rowActions_->reach(*window_);
    rowActions_->install(*menuBar_);
    listIntents_ = std::make_unique<ListIntents>(*model_, actions_->routines, detached_, facts);
    listIntents_->reach(*window_);
    // A command given while the list holds the keyboard is taken for the item the list's focus
    // rests on.
    road_->dispatch.capture.listFocus = [self = Self(self_)] {
        const auto held = self.lock();
        const auto& focus = held ? (*held)->window_->sidebar().keyboardFocus() : std::nullopt;
        return focus ? CommandCapture::ListFocus{true, focus->item} : CommandCapture::ListFocus{};
    };
}

} // namespace lumvane
