#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lumvane/Actions/ActionRoutines.h"
#include "Lumvane/Model/AppModel.h"
#include "Lumvane/Shell/CommandFacts.h"
#include "Lumvane/Windows/MainWindow.h"
#include "LumvaneCore/Panes/DetachedSessions.h"
#include "LumvaneCore/Sessions/FinderDrop.h"
#include "LumvaneCore/SessionList/SidebarDrop.h"

namespace lumvane {

// What the session list reports and the shell carries out: a new session from a project's plus
// button, drops of lines, headers and projects onto the list and its workspace dots, folders
// dropped in from a file manager, and the keyboard leaving the list. A line dropped onto another
// line joins their rows, a pane-tree change asked of the same rule as the join command; every
// other drop is a move the model decides. Main thread only.
class ListIntents {
public:
    ListIntents(AppModel& model, ActionRoutines& routines, DetachedSessions& detached, const CommandFacts& facts);
    ~ListIntents();
    ListIntents(const ListIntents&) = delete;
    ListIntents& operator=(const ListIntents&) = delete;

    // Installs the list's callbacks on the main window's list.
    void reach(MainWindow& window);

    // The project's new session, of the last kind, in its folder and at the end of its group.
    void newSessionInProject(const Uuid& project);
    bool wouldTake(const SidebarDrop& drop) const;
    bool take(const SidebarDrop& drop);
    // Of the dropped items, the folders that are not projects here yet.
    std::vector<std::string> foldersWanted(const std::vector<FinderDrop::Item>& items) const;
    // Projects for the folders, at the gap among the groups where they were dropped.
    void foldersDropped(const std::vector<std::string>& folders, std::ptrdiff_t position);

private:
    // Whether the dragged session's row may join the row of the one it was dropped onto.
    bool wouldJoin(const SidebarDrop::Join& join) const;
    bool takeJoin(const SidebarDrop::Join& join);

    AppModel& model_;
    ActionRoutines& routines_;
    DetachedSessions& detached_;
    const CommandFacts& facts_;
    SessionSidebar* sidebar_ = nullptr;
};

} // namespace lumvane
