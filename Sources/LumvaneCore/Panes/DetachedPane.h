#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "LumvaneCore/Commands/KeyLabels.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Panes/EmptyPane.h"

namespace lumvane {

// The main window's placeholder for a row shown in a window of its own: it says so, and hints at
// the detach key, which brings that window forward once the row already has one.
struct DetachedPane {
    std::string heading;
    std::optional<EmptyPane::Start> show; // none when the detach action has no key

    // `count` is the number of sessions the other window shows.
    DetachedPane(const Keymap& keymap, int count, const KeyLabels& labels);

    friend bool operator==(const DetachedPane&, const DetachedPane&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::DetachedPane> {
    std::size_t operator()(const lumvane::DetachedPane& pane) const noexcept;
};
