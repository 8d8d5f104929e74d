#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Processes/ProcessTable.h"
#include "LumvaneCore/Processes/SessionRoot.h"
#include "LumvaneCore/ProgramOutput/SessionActivity.h"
#include "LumvaneCore/Sessions/Session.h"
#include "LumvaneCore/Sessions/SessionState.h"

namespace lumvane {

// The live sessions the application holds, each with the root its pane started and its
// pseudo-terminal, and the two reads of the process table that answer what they amount to. It is
// built fresh for each question and thrown away; every question reads the table at most once
// (never with no rows) and answers every row from that one read.
struct SessionCensus {
    // What quitting would end.
    struct QuitLoss {
        std::size_t running = 0; // running sessions that quitting would end
        std::size_t working = 0; // of those, the ones whose state is working
        std::size_t waiting = 0; // of those, the ones waiting with a blocked attention

        static constexpr QuitLoss none() { return {}; }

        friend bool operator==(const QuitLoss&, const QuitLoss&) = default;
    };

    struct Row {
        Session session;
        std::optional<SessionRoot> root; // none while the pane has started nothing
        std::optional<int> pty;          // the pseudo-terminal's descriptor
    };

    using States = std::unordered_map<Uuid, SessionState>;

    struct Settled {
        States states;
        std::unordered_set<Uuid> moved; // the sessions whose status reading changed while settling
    };

    std::vector<Row> rows;
    ProcessTable::Reading reading;
    ProcessTable::Asking sessionOf;

    // A session given twice is counted once, as its first row says.
    explicit SessionCensus(std::vector<Row> rows, ProcessTable::Reading reading = ProcessTable::snapshot,
                           ProcessTable::Asking asking = ProcessTable::session);

    QuitLoss quitLoss(const SessionActivity& activity,
                      const Session::Asking& foreground = ProcessTable::foregroundGroup) const;
    States states(const SessionActivity& activity,
                  const Session::Asking& foreground = ProcessTable::foregroundGroup) const;
    // The state beat: settles every session's records against one read of the table, then gives
    // the states from the settled records and the same read.
    Settled statesSettling(SessionActivity& activity, bool beat,
                           const Session::Asking& foreground = ProcessTable::foregroundGroup) const;

private:
    // A running row, as quitting would end it.
    struct Lost {
        const Row* row = nullptr;
        SessionState state = SessionState::idle;
        bool isBlocked = false; // waiting on a blocked program, whatever blocks it
    };

    // A row runs while its root does; a defunct root runs on while a live process of its session does.
    bool isRunning(const Row& row, const std::optional<ProcessTable::Table>& table) const;
    std::vector<Lost> lost(const SessionActivity& activity, const Session::Asking& foreground) const;
    States states(const SessionActivity& activity, const std::optional<ProcessTable::Table>& table,
                  const Session::Asking& foreground) const;
};

} // namespace lumvane
