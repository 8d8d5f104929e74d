#pragma once

#include <functional>

#include "Lumvane/Windows/Pressable.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

// The small square button at a pane's top-left that shows or hides the session list. Where the
// floating list covers it, it neither lights, shows the hand nor takes a click. A press acts at once.
class SidebarButton : public GlyphButton {
public:
    static constexpr double sideAt100 = 28;

    explicit SidebarButton(const Keymap& keymap);

    std::function<void()> onPress;

    // "Toggle sidebar", with its key as the current layout prints it when the key map binds one.
    std::string accessibleLabel() const;

protected:
    void pressed() override;

private:
    // Assistive technologies read the key as the layout prints it now.
    void relabel();

    Keymap keymap_;
};

} // namespace lumvane
