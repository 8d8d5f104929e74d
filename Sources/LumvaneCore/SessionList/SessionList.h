#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Panes/JoinedRows.h"
#include "LumvaneCore/Panes/PaneStrip.h"
#include "LumvaneCore/Panes/PaneTree.h"
#include "LumvaneCore/SessionList/HeldSelection.h"
#include "LumvaneCore/SessionList/ShutGroups.h"
#include "LumvaneCore/SessionList/SidebarSelection.h"
#include "LumvaneCore/Sessions/Project.h"
#include "LumvaneCore/Sessions/ProjectSessions.h"
#include "LumvaneCore/Sessions/WorkspaceList.h"

namespace lumvane {

// What the session list of one workspace shows: a group per project in the order given, each
// with its lines in session order, a line being one session or every session of a joined row.
// Lines are numbered from 1 across all groups. A list is built afresh whenever it is needed and
// never edited, so positions, line ids and titles hold for the list that made them.
struct SessionList {
    // One session in the list.
    struct Row {
        Uuid id;
        std::string title;     // the given name, else the automatic title
        std::string directory; // the session's folder as stored
        bool isWaiting = false;
        std::int64_t position = 0; // its line's

        Row() = default;
        Row(const Session& session, std::int64_t position, std::string_view project);

        friend bool operator==(const Row&, const Row&) = default;
    };

    // One line: a single session, or every session of a joined row in the project's order.
    struct Line {
        struct ID {
            struct Session {
                Uuid id;
                friend bool operator==(const Session&, const Session&) = default;
            };
            struct Joined {
                Uuid id;
                friend bool operator==(const Joined&, const Joined&) = default;
            };
            std::variant<Session, Joined> value;
            static ID session(Uuid id) { return {Session{id}}; }
            static ID joined(Uuid id) { return {Joined{id}}; }
            friend bool operator==(const ID&, const ID&) = default;
        };

        std::vector<Row> rows; // never empty
        std::optional<PaneTree> tree;
        std::int64_t position = 0;

        ID id() const;
        // The session the line stands for: the tree's focus, else its only session.
        const Uuid& focus() const;
        bool holds(const Uuid& session) const;

        friend bool operator==(const Line&, const Line&) = default;
    };

    struct Group {
        Uuid id; // the project's
        std::string title;
        Project::Icon icon = Project::defaultIcon;
        Project::Colour colour = Project::defaultColour;
        std::vector<Row> rows; // the lines' rows, line after line
        std::vector<Line> lines;

        // What the header holds of the selection while the group is shut: a session among its
        // rows, with the chord of its line's position.
        std::optional<HeldSelection> held(const std::optional<SidebarSelection>& selection, const Keymap& keymap) const;

        friend bool operator==(const Group&, const Group&) = default;
    };

    std::vector<Group> groups;
    std::optional<Uuid> workspace;
    ShutGroups::Folds foldable;

    SessionList() = default;
    // The list of the projects given, with their sessions. The workspace list decides the
    // current workspace and, over all its workspaces, which groups fold; `across` are the
    // projects whose sessions decide that (none: the list's own). The joined rows are repaired
    // against the list's own sessions for this list only.
    SessionList(const std::vector<ProjectSessions>& projects, const WorkspaceList* in,
                const std::vector<ProjectSessions>* across, const JoinedRows& joined);

    std::vector<Line> lines() const;
    std::vector<Row> rows() const;
    // No groups at all; a list whose groups have no lines is not empty.
    bool isEmpty() const { return groups.empty(); }

    // The first line holding the session; none when none does. Valid while the list lives.
    const Line* lineContaining(const Uuid& session) const;
    // The focus of the line at the position (from 1).
    std::optional<Uuid> sessionAt(std::int64_t position) const;
    // A session's project, or a project the list has.
    std::optional<Uuid> projectOf(const SidebarSelection& selection) const;
    // The name of the session's project.
    std::optional<std::string> titleOver(const Uuid& session) const;
    std::optional<PaneStrip> stripOver(const Uuid& session) const;
    // The titles of the session's line joined by " · ".
    std::optional<std::string> windowTitleOf(const Uuid& session) const;

    // Each group's header, then the focus of each of its lines.
    std::vector<SidebarSelection> stops() const;
    // One stop on or back, without wrapping; a session in a joined row stands on its line's stop.
    std::optional<SidebarSelection> selectionAfter(const std::optional<SidebarSelection>& from) const;
    std::optional<SidebarSelection> selectionBefore(const std::optional<SidebarSelection>& from) const;
    // The focus of the next or previous line, without wrapping.
    std::optional<Uuid> sessionAfter(const std::optional<Uuid>& from) const;
    std::optional<Uuid> sessionBefore(const std::optional<Uuid>& from) const;
    // Whether the next and previous session commands can step; none for other actions.
    std::optional<bool> isAvailable(Action action, const std::optional<SidebarSelection>& standingOn) const;

    // The session to select when this one leaves the list, never outside its group.
    std::optional<Uuid> sessionReplacing(const Uuid& session) const;
    // The project to select when this one leaves the list.
    std::optional<Uuid> projectReplacing(const Uuid& project) const;

    bool isAnyoneWaiting() const;
    // The next waiting session round the list after the given one, which is looked at last.
    std::optional<Uuid> waitingSessionAfter(const std::optional<Uuid>& from) const;

    friend bool operator==(const SessionList&, const SessionList&) = default;

private:
    // Where each row stands, sorted by session and, for one session, in list order, so a lookup
    // finds the first row of a session in a few steps. Derived from the groups, so it never
    // decides equality on its own.
    struct Place {
        Uuid session;
        std::uint32_t group = 0;
        std::uint32_t line = 0;
        std::uint32_t row = 0;
        friend bool operator==(const Place&, const Place&) = default;
    };
    const Place* place(const Uuid& session) const;

    std::vector<Place> places_;

    std::optional<SidebarSelection> stepStops(const std::optional<SidebarSelection>& from, int step) const;
    std::optional<Uuid> stepLines(const std::optional<Uuid>& from, int step) const;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::SessionList::Row> {
    std::size_t operator()(const lumvane::SessionList::Row& row) const noexcept;
};

template <>
struct std::hash<lumvane::SessionList::Line::ID> {
    std::size_t operator()(const lumvane::SessionList::Line::ID& id) const noexcept;
};

template <>
struct std::hash<lumvane::SessionList::Line> {
    std::size_t operator()(const lumvane::SessionList::Line& line) const noexcept;
};

template <>
struct std::hash<lumvane::SessionList::Group> {
    std::size_t operator()(const lumvane::SessionList::Group& group) const noexcept;
};

template <>
struct std::hash<lumvane::SessionList> {
    std::size_t operator()(const lumvane::SessionList& list) const noexcept;
};
