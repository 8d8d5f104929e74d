#include "Lumvane/SettingsWindow/InterfaceSize.h"

#include "Lumvane/SettingsWindow/WindowRedisplay.h"

namespace lumvane {

InterfaceSize& InterfaceSize::shared() {
    static InterfaceSize* hub = new InterfaceSize(); // never destroyed: views may outlive statics
    return *hub;
}

void InterfaceSize::set(InterfaceScale scale) {
    if (repaint_.update(scale))
        WindowRedisplay::sweep();
}

} // namespace lumvane
