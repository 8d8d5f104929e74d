#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "LumvaneCore/Commands/Key.h"
#include "LumvaneCore/Commands/KeyLabels.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Panes/EmptyPane.h"
#include "LumvaneCore/Sessions/Session.h"
#include "LumvaneCore/Sessions/SessionKind.h"

namespace lumvane {

// What a pane shows in place of the terminal while its session is stopped: a heading, what
// starting again does for this kind of session, and the key that starts it (the one that stops a
// running session).
struct StoppedPane {
    std::string heading;
    std::string sentence;
    std::optional<EmptyPane::Start> start; // none when stopping has no key
    std::optional<Key> startKey;

    // Fed to the terminal view before the session starts again: a full reset, then the cursor
    // shown again, so nothing of the earlier program's screen is left.
    static constexpr std::string_view reset = "\x1b" "c" "\x1b[?25h";

    // A vorel session resumes when it holds a session id of its own, even an empty one.
    StoppedPane(const Session& session, const Keymap& keymap, const KeyLabels& labels);
    StoppedPane(SessionKind kind, bool resumes, const Keymap& keymap, const KeyLabels& labels);

    // The same words with the start key shown as another keyboard layout prints it.
    StoppedPane relabelled(const KeyLabels& labels) const;

    friend bool operator==(const StoppedPane&, const StoppedPane&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::StoppedPane> {
    std::size_t operator()(const lumvane::StoppedPane& pane) const noexcept;
};
