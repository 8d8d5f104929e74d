#pragma once

#include "LumvaneCore/Processes/ProcessIdentity.h"
#include "LumvaneCore/Processes/ProcessTable.h"
#include "LumvaneCore/Processes/SessionRoot.h"

#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lumvane {

// Ends the process trees behind sessions: hang-up and terminate first, deepest processes first,
// then a grace to exit, then kill rounds, while processes that are forked under the tree or join
// an anchored session meanwhile are chased. A process is only ever signalled after its pid and
// start time were checked again, so a reused number is never hit, and the Codex agent's
// background daemon is left alone.
//
// Nothing here waits for (reaps) a process. A session's root is the terminal engine's child and the
// engine reaps it, reporting its exit status; every other process of a tree is the child of another
// process of the tree, or is adopted by init when its parent dies, and is reaped there. So a
// process counts as collected once it is gone from the table or is a zombie.
class SessionProcess {
public:
    SessionProcess() = delete;

    // The grace the application gives signalled processes before each kill round.
    static constexpr double grace = 2.0;
    // How long an anchored session must show no member before its collection ends, so that a
    // process forked at the last moment is still found.
    static constexpr double settle = 0.15;

    struct Signalled {
        std::vector<ProcessIdentity> processes; // found in the trees and signalled (zombies listed, not signalled)
        std::vector<ProcessIdentity> anchors;   // roots whose POSIX session belongs to them
        std::vector<SessionRoot> unsettled;     // roots not yet anchored for want of a readable table
        std::vector<ProcessIdentity> spared;    // left alone by the sparing rule

        bool isEmpty() const { return processes.empty() && anchors.empty() && unsettled.empty(); }
        std::set<pid_t> sessions() const;
        friend Signalled operator+(Signalled left, const Signalled& right);
        friend bool operator==(const Signalled&, const Signalled&) = default;
    };

    // Clock and sleep of a collection; both are called from whichever thread collects.
    struct Pace {
        using Clock = std::chrono::steady_clock;
        std::function<Clock::time_point()> now;
        std::function<void()> pause;
        // The steady clock and 20 ms sleeps.
        static Pace machine();
    };
    // A span of `seconds`; what is not a finite, positive number is no time at all, and more than an
    // hour is an hour, so that no conversion goes out of range.
    static Pace::Clock::duration span(double seconds);

    // Sends one signal to the process, but only when it is still that process (pid and start time)
    // and not a zombie.
    using Sending = std::function<void(const ProcessIdentity&, int signal)>;
    static void send(const ProcessIdentity& process, int signal);

    // The sparing rule: a detached session leader (no controlling terminal) that is the Codex
    // daemon, or that cannot be identified, is left alone with all its descendants.
    static bool spares(const ProcessIdentity& process);
    using Looking = std::function<std::optional<ProcessTable::Look>(pid_t)>;
    using ArgumentReading = std::function<std::optional<std::vector<std::string>>(pid_t)>;
    static bool sparingRule(const ProcessIdentity& process, const Looking& look, const ArgumentReading& arguments);

    // Signals the roots' trees now (SIGHUP, then SIGTERM) and says what remains to be collected.
    static Signalled signal(const std::vector<SessionRoot>& roots, const ProcessTable::Reading& reading,
                            const ProcessTable::Asking& asking = ProcessTable::session,
                            const ProcessTable::Sparing& sparing = spares, const Sending& sending = send);

    struct Collection {
        std::vector<pid_t> collected;          // in the order they were collected
        std::vector<ProcessIdentity> outlived; // still there after the last kill round
        friend bool operator==(const Collection&, const Collection&) = default;
    };
    // Blocks for up to about three graces: a wait of one grace, then at most two kill rounds each
    // followed by another grace.
    static Collection collect(const Signalled& signalled, double within, const ProcessTable::Reading& reading,
                              const ProcessTable::Asking& asking, const Pace& pace = Pace::machine(),
                              const ProcessTable::Sparing& sparing = spares, const Sending& sending = send);
    static Collection end(const std::vector<SessionRoot>& roots, double within, const ProcessTable::Reading& reading,
                          const ProcessTable::Asking& asking);

    using Marks = std::unordered_set<ProcessIdentity::Mark>;
    using Remembered = std::unordered_map<ProcessIdentity::Mark, pid_t>;
    // The processes newly found in the table: children of `under`, members of the sessions `in`,
    // and their descendants, each after its found ancestors. Never a pid below 2, this program, a
    // zombie, a pid in `since`, a spared process or anything below one. `remembering` and `spared`
    // carry what was learnt from one call to the next.
    static std::vector<ProcessIdentity> started(const std::unordered_set<pid_t>& under,
                                                const std::unordered_set<pid_t>& since, const std::set<pid_t>& in,
                                                const ProcessTable::Table& table, const ProcessTable::Asking& asking,
                                                Remembered& remembering, const ProcessTable::Sparing& sparing,
                                                Marks& spared);

private:
    struct Ending;
    struct Context;
    static std::vector<pid_t> wait(Ending& ending, const Context& context, Pace::Clock::time_point until);
    static void resolve(Ending& ending, const ProcessTable::Table& table, const Context& context);
    static void adopt(const std::vector<ProcessIdentity>& processes, Ending& ending, const Sending& sending);
    static void hangUp(const std::vector<ProcessIdentity>& processes, const Sending& sending);
};

} // namespace lumvane
