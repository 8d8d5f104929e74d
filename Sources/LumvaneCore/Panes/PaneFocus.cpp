/*
 * Remembers which mouse buttons were pressed to select, so that drag and up can consume the rest
 * of that press.
 */
#include "LumvaneCore/Panes/PaneFocus.h"

namespace lumvane {

bool PaneFocus::Click::down(int button, bool selecting) {
    if (selecting) buttons.insert(button);
    return buttons.contains(button);
}

bool PaneFocus::Click::drag(int button) const {
    return buttons.contains(button);
}

bool PaneFocus::Click::up(int button) {
    // erase returns how many entries it removed, so a release is consumed exactly when its button
    // was in the set.
    return buttons.erase(button) > 0;
}

bool PaneFocus::needsSelection(const Uuid& session, const std::optional<Uuid>& remembered,
                               const std::optional<SidebarSelection>& standing, bool hasKeys) {
    bool settled = remembered == session && standing == SidebarSelection::session(session) && hasKeys;
    return !settled;
}

} // namespace lumvane
