#pragma once

#include <optional>
#include <set>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/SessionList/SidebarSelection.h"

namespace lumvane {

// What a mouse press on a pane does: a press that only selects the pane's session is a focusing
// click, which the terminal must not see, nor the drags and the release of the same button.
struct PaneFocus {
    // The buttons (opaque numbers chosen by the caller) whose current press was a focusing click.
    // Kept by one terminal view for its whole life.
    struct Click {
        std::set<int> buttons;

        // Answers true when the press is consumed and must not reach the terminal.
        [[nodiscard]] bool down(int button, bool selecting);
        [[nodiscard]] bool drag(int button) const;
        // The release ends the press: the button leaves the set.
        [[nodiscard]] bool up(int button);

        friend bool operator==(const Click&, const Click&) = default;
    };

    // Whether a click on the pane of `session` must first select it: false only when the tree's
    // remembered focus, the list's selection and the key window's keyboard are all on it already.
    static bool needsSelection(const Uuid& session, const std::optional<Uuid>& remembered,
                               const std::optional<SidebarSelection>& standing, bool hasKeys);
};

} // namespace lumvane
