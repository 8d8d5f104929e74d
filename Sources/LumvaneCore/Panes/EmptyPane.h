#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/KeyLabels.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

// The words of a pane area with no session to show: the product's name and a hint at the key
// that starts a new session. Rebuilt whenever the keyboard layout changes, so the hint names the
// key that really does the job.
struct EmptyPane {
    // A start hint: the key combination as shown text (possibly empty when the layout prints
    // nothing on the key) and what it does. Stopped panes and the detached placeholder use it too.
    struct Start {
        std::string keys;
        std::string title;

        // The hint at the key bound to `action`; none when the action has no key.
        static std::optional<Start> bound(Action action, std::string title, const Keymap& keymap,
                                          const KeyLabels& labels);

        friend bool operator==(const Start&, const Start&) = default;
    };

    std::string name = "Lumvane";
    std::optional<Start> start; // none when the new-session action has no key

    EmptyPane(const Keymap& keymap, const KeyLabels& labels);

    friend bool operator==(const EmptyPane&, const EmptyPane&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::EmptyPane::Start> {
    std::size_t operator()(const lumvane::EmptyPane::Start& start) const noexcept;
};

template <>
struct std::hash<lumvane::EmptyPane> {
    std::size_t operator()(const lumvane::EmptyPane& pane) const noexcept;
};
