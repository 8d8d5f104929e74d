// The delegate's part in find in terminal: the find actions over the session actions' routines.

#include "Lumvane/Shell/AppDelegate.h"

namespace lumvane {

void AppDelegate::makeFindActions() {
    findActions_ = std::make_unique<FindActions>(actions_->routines, *window_);
    findActions_->install(*menuBar_, *road_);
}

} // namespace lumvane
