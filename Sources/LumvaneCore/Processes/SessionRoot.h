#pragma once

#include "LumvaneCore/Processes/ProcessIdentity.h"
#include "LumvaneCore/Processes/ProcessTable.h"

#include <array>
#include <optional>
#include <variant>

namespace lumvane {

// The root process of a session (its identity read at start, possibly settled) and whether its
// pid number was free just before the start. It answers whether the session still runs and
// whether its POSIX session id may be taken to stand for the session.
struct SessionRoot {
    ProcessIdentity started;
    bool numberWasFree = false;

    enum class Standing { running, defunct, gone, unknown };
    static constexpr std::array allStandings{Standing::running, Standing::defunct, Standing::gone, Standing::unknown};

    enum class Work { running, idle, gone };
    static constexpr std::array allWorks{Work::running, Work::idle, Work::gone};

    struct Claim {
        // The POSIX session id that belongs to the root: always the root's pid.
        struct Named { pid_t session = 0; friend bool operator==(const Named&, const Named&) = default; };
        struct Relinquished { friend bool operator==(const Relinquished&, const Relinquished&) = default; };
        struct Unknown { friend bool operator==(const Unknown&, const Unknown&) = default; };
        std::variant<Named, Relinquished, Unknown> value;

        static Claim named(pid_t session) { return {Named{session}}; }
        static Claim relinquished() { return {Relinquished{}}; }
        static Claim unknown() { return {Unknown{}}; }
        friend bool operator==(const Claim&, const Claim&) = default;
    };

    // Unknown without a table; gone when the root (pid and start time) is not in it.
    Standing standing(const std::optional<ProcessTable::Table>& table) const;
    // One table read; an unreadable table counts as running. A zombie root whose session still has
    // a live process (a job that outlived its shell) is running, otherwise idle.
    Work work(const ProcessTable::Reading& reading, const ProcessTable::Asking& asking) const;
    bool isRunning(const ProcessTable::Reading& reading, const ProcessTable::Asking& asking) const;
    // The same over a table already read, for callers that ask about many roots at once.
    Work work(const std::optional<ProcessTable::Table>& table, const ProcessTable::Asking& asking) const;
    bool isRunning(const std::optional<ProcessTable::Table>& table, const ProcessTable::Asking& asking) const;
    Claim claim(const ProcessTable::Reading& reading, const ProcessTable::Asking& asking) const;

    // Whether the root's session id may stand for the session at all: it was seen leading its
    // session, or its number was free before the start. No table is needed to say no.
    bool mayAnchor() const;
    // The anchoring rule over one table: the root still lives, and either leads its session or,
    // having had a free number, shares its session id only with processes no older than itself.
    bool isAnchored(const ProcessTable::Table& table, const ProcessTable::Asking& asking) const;

    friend bool operator==(const SessionRoot&, const SessionRoot&) = default;
};

} // namespace lumvane
