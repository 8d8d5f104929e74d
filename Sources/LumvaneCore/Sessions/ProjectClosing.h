#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/KeyLabels.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/WorkspaceList.h"

namespace lumvane {

// Closing a project from its header in the session list. A project whose sessions still run may
// leave the current workspace only while another workspace keeps it.
struct ProjectClosing {
    struct Outcome {
        // It left the current workspace; another one still holds it.
        struct ClosedHere {
            friend bool operator==(const ClosedHere&, const ClosedHere&) = default;
        };
        // It left the last workspace that held it and is gone from the store.
        struct ClosedEverywhere {
            friend bool operator==(const ClosedEverywhere&, const ClosedEverywhere&) = default;
        };
        // Refused: this many of its sessions run and no other workspace holds it.
        struct Running {
            std::size_t sessions = 0;
            friend bool operator==(const Running&, const Running&) = default;
        };
        // The current workspace does not hold it.
        struct NotHere {
            friend bool operator==(const NotHere&, const NotHere&) = default;
        };
        std::variant<ClosedHere, ClosedEverywhere, Running, NotHere> value;

        static Outcome closedHere() { return {ClosedHere{}}; }
        static Outcome closedEverywhere() { return {ClosedEverywhere{}}; }
        static Outcome running(std::size_t sessions) { return {Running{sessions}}; }
        static Outcome notHere() { return {NotHere{}}; }
        bool isClosed() const;
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    // What the header shows that decides whether closing is refused there.
    struct OnHeader {
        std::string project; // its name
        std::size_t runningSessions = 0;
        bool isHeldElsewhere = false;

        bool isRefused() const;
        // Only closing, and only while refused.
        bool declines(Action action) const;
        // Why closing is refused; `keymap` and `labels` name the closing chord.
        std::optional<std::string> note(const Keymap& keymap, const KeyLabels& labels) const;
        friend bool operator==(const OnHeader&, const OnHeader&) = default;
    };

    // Changes the list and the store only when the project closes.
    static Outcome close(const Uuid& project, WorkspaceList& workspaces, ProjectStore& projects,
                         std::size_t runningSessions);
};

} // namespace lumvane

template <>
struct std::hash<lumvane::ProjectClosing::Outcome> {
    std::size_t operator()(const lumvane::ProjectClosing::Outcome& outcome) const noexcept;
};

template <>
struct std::hash<lumvane::ProjectClosing::OnHeader> {
    std::size_t operator()(const lumvane::ProjectClosing::OnHeader& header) const noexcept;
};
