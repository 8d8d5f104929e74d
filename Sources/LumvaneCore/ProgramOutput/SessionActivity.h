#pragma once

#include <map>
#include <optional>
#include <string>

#include "LumvaneCore/Processes/ProcessTable.h"
#include "LumvaneCore/ProgramOutput/ProgramStatus.h"
#include "LumvaneCore/Sessions/Session.h"
#include "LumvaneCore/Processes/SessionRoot.h"
#include "LumvaneCore/Sessions/SessionState.h"
#include "LumvaneCore/ProgramOutput/StatusRecords.h"
#include "LumvaneCore/Foundation/Uuid.h"

namespace lumvane {

// The status records of every session, and the state each session is shown in: its records'
// reading, its stopped flag, its root process and who holds its pseudo-terminal.
struct SessionActivity {
    // An entry is made by the first report or notice heard for a session.
    std::map<Uuid, StatusRecords> records;

    std::optional<StatusRecords::Reading> reading(const Uuid& session) const;
    std::uint64_t episodes(const Uuid& session) const;
    std::optional<std::string> rootTitle(const Uuid& session) const;
    std::optional<std::string> rootApp(const Uuid& session) const;
    bool isWaiting(const Uuid& session) const;

    // Each answers whether the session's reading changed; reports and notices for a stopped
    // session are refused. noticed answers whether the notice was taken.
    [[nodiscard]] bool heard(const ProgramStatus::Report& report, const Session& session);
    [[nodiscard]] bool noticed(const Session& session);
    [[nodiscard]] bool reset(const Uuid& session);
    [[nodiscard]] bool promptBegan(const Uuid& session);
    [[nodiscard]] bool answered(const Uuid& session);
    // Answers whether there was an entry.
    [[nodiscard]] bool forget(const Uuid& session);

    // Drops the records of a session whose root has ended and, on the periodic beat, what a
    // plain terminal's shell back in front makes stale.
    [[nodiscard]] bool settle(const Session& session, const std::optional<SessionRoot>& root,
                              const std::optional<ProcessTable::Table>& table, std::optional<int> pty, bool beat,
                              const Session::Asking& asking = ProcessTable::foregroundGroup);
    SessionState state(const Session& session, const std::optional<SessionRoot>& root,
                       const std::optional<ProcessTable::Table>& table, std::optional<int> pty,
                       const Session::Asking& asking = ProcessTable::foregroundGroup) const;

    friend bool operator==(const SessionActivity&, const SessionActivity&) = default;

private:
    const StatusRecords* entry(const Uuid& session) const;
    bool onEntry(const Uuid& session, bool (StatusRecords::*change)());
};

} // namespace lumvane
