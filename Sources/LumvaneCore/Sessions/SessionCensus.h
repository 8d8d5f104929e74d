#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Processes/ProcessTable.h"
#include "LumvaneCore/Processes/SessionRoot.h"
#include "LumvaneCore/ProgramOutput/PromptTitle.h"
#include "LumvaneCore/ProgramOutput/SessionActivity.h"
#include "LumvaneCore/Sessions/Project.h"
#include "LumvaneCore/Sessions/ProjectStore.h"
#include "LumvaneCore/Sessions/QuitQuestion.h"
#include "LumvaneCore/Sessions/Session.h"
#include "LumvaneCore/Sessions/SessionState.h"
#include "LumvaneCore/Sessions/Workspace.h"
#include "LumvaneCore/Sessions/WorkspaceList.h"

namespace lumvane {

// The live sessions the application holds, each with the root its pane started and its
// pseudo-terminal, and the two reads of the process table that answer what they amount to. It is
// built fresh for each question and thrown away; every question reads the table at most once
// (never with no rows) and answers every row from that one read. The running counts take what the
// engine knows of a root it started as its own child, and read the table only for the other rows.
struct SessionCensus {
    // What quitting would end.
    struct QuitLoss {
        std::size_t running = 0; // running sessions that quitting would end
        std::size_t working = 0; // of those, the ones whose state is working
        std::size_t waiting = 0; // of those, the ones waiting with a blocked attention

        static constexpr QuitLoss none() { return {}; }

        friend bool operator==(const QuitLoss&, const QuitLoss&) = default;
    };

    // What the engine knows of the root it started as its child: it runs it until it has reaped
    // its exit, and it reaps it only once no other process lives in its session. A child just
    // ended may be a zombie for a moment, until the main loop hears of it; one kept for its
    // session is unknown here, and the table tells.
    enum class Child { unknown, running, reaped };

    struct Row {
        Session session;
        std::optional<SessionRoot> root; // none while the pane has started nothing
        std::optional<int> pty;          // the pseudo-terminal's descriptor
        Child child = Child::unknown;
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

    // The rows whose session's deepest covering project is `project`; a session no project covers
    // belongs to none.
    std::vector<Row> rowsInProject(const Uuid& project, const ProjectStore& projects) const;
    std::size_t runningSessions(const Uuid& project, const ProjectStore& projects) const;
    // The running rows of the workspace's projects.
    std::size_t runningSessions(const Workspace& workspace, const ProjectStore& projects) const;
    // 0 for a workspace the list does not hold.
    std::size_t runningSessions(const Uuid& workspace, const WorkspaceList& workspaces,
                                const ProjectStore& projects) const;
    // The running sessions as the quit sheet lists them: working and blocked ones first, each group
    // in the order the workspaces list their projects, sessions outside any listed project last.
    // `verb` is the subject of the question's second line ("Quitting", "Updating").
    QuitQuestion quitQuestion(const SessionActivity& activity, const ProjectStore& projects,
                              const WorkspaceList& workspaces, std::string_view verb,
                              const Session::Asking& foreground = ProcessTable::foregroundGroup,
                              const PromptTitle& on = PromptTitle::thisMac()) const;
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
    // Whether a row runs as far as it is known without the table.
    static std::optional<bool> isKnownRunning(const Row& row);
    // How many of the rows run, over at most one read of the table, made only for the rows whose
    // roots the engine does not know.
    std::size_t running(const std::vector<const Row*>& among) const;
    // The rows whose session's deepest covering project passes the test.
    std::vector<const Row*> whose(const std::function<bool(const Project&)>& belongs,
                                  const ProjectStore& projects) const;
    std::vector<Lost> lost(const SessionActivity& activity, const Session::Asking& foreground) const;
    States states(const SessionActivity& activity, const std::optional<ProcessTable::Table>& table,
                  const Session::Asking& foreground) const;
};

} // namespace lumvane
