/*
 * Builds repeatable lists from one pool of ids and puts them on screen for timing. The ids go
 * through the projects into a session list, and a window holding the sidebar shows that list and
 * waits until its column has a width. GTK has to be initialised before that window is made.
 */
#pragma once

// The session list of the sidebar benchmarks: 500 sessions in 40 projects, shown in a real window.

#include <string>
#include <vector>

#include <giomm/simpleactiongroup.h>
#include <gtk/gtk.h>
#include <gtkmm/window.h>

#include "Lumvane/Shell/ContextMenus.h"
#include "Lumvane/Shell/MenuBar.h"
#include "Lumvane/Sidebar/SessionSidebar.h"
#include "LumvaneCore/Sessions/Session.h"

namespace lumvane {

constexpr int projectCount = 40;
constexpr int sessionCount = 500;

// The same ids on every call, so two lists of the same count have the same shape.
inline const std::vector<Uuid>& fixedIDs(int count) {
    // The pool only grows: asking for 1 id and later for 541 leaves the first as it was.
    static std::vector<Uuid> ids;
    while (static_cast<int>(ids.size()) < count)
        ids.push_back(Uuid::random());
    return ids;
}

inline std::vector<ProjectSessions> projects(int extraSessions = 0) {
    std::vector<ProjectSessions> groups;
    // One spare id allows extraSessions of 1: session 500 then reads index 540, the last of the
    // 541 asked for.
    const auto& ids = fixedIDs(projectCount + sessionCount + 1);
    for (int project = 0; project < projectCount; ++project)
        groups.emplace_back(Project(ids[project], "/work/p" + std::to_string(project), "Project " + std::to_string(project),
                                    Project::defaultIcon, Project::defaultColour),
                            std::vector<Session>{});
    // Sessions are dealt round the groups in turn, so the first 20 groups hold 13 and the rest 12;
    // the extra one lands in group 20.
    for (int session = 0; session < sessionCount + extraSessions; ++session)
        groups[static_cast<std::size_t>(session % projectCount)].sessions.emplace_back(
            ids[projectCount + session], SessionKind::claude, "/work/s" + std::to_string(session),
            "session " + std::to_string(session));
    return groups;
}

inline SessionList listOf(const std::vector<ProjectSessions>& groups) {
    std::vector<Uuid> ids;
    for (const auto& group : groups)
        ids.push_back(group.project.id);
    // Kept across calls so that two lists never differ by their workspace id.
    static const Uuid workspace = Uuid::random();
    const WorkspaceList workspaces(Workspace(workspace, "", ids));
    return SessionList(groups, &workspaces, nullptr, JoinedRows{});
}

// The sessions of a list, in its order.
inline std::vector<Uuid> sessionsOf(const SessionList& list) {
    std::vector<Uuid> ids;
    for (const auto& group : list.groups)
        for (const auto& line : group.lines)
            for (const auto& row : line.rows)
                ids.push_back(row.id);
    return ids;
}

// Declaration order matters: the menu bar is built from the actions, the menus from the menu bar
// and the sidebar from the menus.
struct Shown {
    Glib::RefPtr<Gio::SimpleActionGroup> actions = Gio::SimpleActionGroup::create();
    MenuBar menuBar{*actions};
    ContextMenus menus{menuBar};
    SessionSidebar sidebar;
    Gtk::Window window;

    explicit Shown(const SessionList& list, SessionSidebar::Inputs inputs = {})
        : sidebar(std::move(inputs), menus, "/dev/null/collapsed.json") {
        sidebar.show(list);
        window.set_child(sidebar.widget());
        window.set_default_size(298, 800);
        window.present();
        // layOut() reuses this width, so the constructor blocks until there is one.
        while (sidebar.column().get_width() == 0)
            g_main_context_iteration(nullptr, TRUE);
        settle();
    }
    ~Shown() { window.destroy(); }

    // Does not wait for events, and stops after 50 turns even if sources keep coming ready.
    static void settle() {
        for (int turn = 0; turn < 50; ++turn)
            g_main_context_iteration(nullptr, FALSE);
    }
    // The layout pass a frame would run over the column.
    void layOut() {
        auto& column = sidebar.column();
        column.size_allocate(Gtk::Allocation(0, 0, column.get_width(), column.get_height()), -1);
    }
};

} // namespace lumvane
