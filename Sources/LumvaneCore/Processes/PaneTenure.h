#pragma once

#include "LumvaneCore/Processes/ProcessIdentity.h"
#include "LumvaneCore/Processes/SessionRoot.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace lumvane {

// A pane's hold on the process it started and on the terminal engine's pseudo-terminal.
struct PaneTenure {
    // The engine's child pid (0 when none) and its start generation, which changes with every start.
    struct PtyReading {
        pid_t shellPid = 0;
        std::uint64_t generation = 0;
        friend bool operator==(const PtyReading&, const PtyReading&) = default;
    };

    std::optional<ProcessIdentity> started; // the process the current start produced
    bool numberWasFree = false;             // its pid was not in use just before the start
    bool holdsPty = false;                  // the engine's child and terminal must be retired at the end

    using Naming = std::function<std::optional<ProcessIdentity>(pid_t)>;
    using WasFree = std::function<bool(pid_t)>;
    using Settling = std::function<ProcessIdentity(const ProcessIdentity&)>;

    static bool acquired(const PtyReading& before, const PtyReading& after);
    // Takes the new start when one was acquired; whether it was.
    [[nodiscard]] bool began(const PtyReading& before, const PtyReading& after, const Naming& naming,
                             const WasFree& wasFree);
    // Applies the settle poll's answer, but only to the same process (pid and start time): a poll
    // that finishes after the pane was ended or started again changes nothing.
    [[nodiscard]] bool settled(const ProcessIdentity& answer);
    std::optional<SessionRoot> root() const;
    // Empties the tenure and gives the root for the session-ending service. `settling` gets one last
    // chance to see the shell lead its session; `retire` is called once, after the root is taken.
    [[nodiscard]] std::optional<SessionRoot> end(const Settling& settling, const std::function<void()>& retire);

    friend bool operator==(const PaneTenure&, const PaneTenure&) = default;
};

} // namespace lumvane
