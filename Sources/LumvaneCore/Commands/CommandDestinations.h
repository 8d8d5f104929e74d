#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_set>
#include <variant>
#include <vector>

#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/CommandPalette.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/SessionList/SessionList.h"
#include "LumvaneCore/Sessions/WorkspaceList.h"
#include "LumvaneCore/State/SettingsWalk.h"

namespace lumvane {

// The places the palette offers besides actions: workspaces, each project once per workspace that
// holds it, every line and every pane of a joined line, sessions no workspace holds and the settings
// pages; and where choosing one arrives, judged against the state of that moment.
struct CommandDestinations {
    // What the shell does once it has brought the application to the front.
    struct Arrival {
        struct Workspace {
            Uuid id;
            friend bool operator==(const Workspace&, const Workspace&) = default;
        };
        struct Project {
            Uuid workspace;
            Uuid project;
            friend bool operator==(const Project&, const Project&) = default;
        };
        // Without a workspace the session is shown in its own window.
        struct Session {
            std::optional<Uuid> workspace;
            Uuid session;
            friend bool operator==(const Session&, const Session&) = default;
        };
        struct Settings {
            SettingsWalk::Section section;
            friend bool operator==(const Settings&, const Settings&) = default;
        };
        // The chosen workspace is current already.
        struct CurrentWorkspace {
            friend bool operator==(const CurrentWorkspace&, const CurrentWorkspace&) = default;
        };

        std::variant<Workspace, Project, Session, Settings, CurrentWorkspace> value;

        static Arrival workspace(Uuid id) { return {Workspace{id}}; }
        static Arrival project(Uuid workspace, Uuid project) { return {Project{workspace, project}}; }
        static Arrival session(std::optional<Uuid> workspace, Uuid session) { return {Session{workspace, session}}; }
        static Arrival settings(SettingsWalk::Section section) { return {Settings{section}}; }
        static Arrival currentWorkspace() { return {CurrentWorkspace{}}; }

        friend bool operator==(const Arrival&, const Arrival&) = default;
    };

    using Entry = CommandPalette::Entry;

    // `list` spans every project, `main` is the main window's list, `captured` the workspace the
    // palette was opened in; `offered`, when given, limits the key caps to the actions offered now.
    static std::vector<Entry> entries(const WorkspaceList& workspaces, const SessionList& list, const SessionList& main,
                                      const Uuid& captured, const std::unordered_set<Uuid>& detached,
                                      const std::optional<std::unordered_set<Action>>& offered, const Keymap& keymap);
    // The settings pages; opened from the settings window they lead.
    static std::vector<Entry> settingsEntries(bool inSettings);
    // Where choosing the destination arrives now; none when it no longer leads anywhere.
    static std::optional<Arrival> arrival(const CommandPalette::Destination& destination,
                                          const WorkspaceList& workspaces, const SessionList& list,
                                          const Uuid& captured, const std::unordered_set<Uuid>& detached);
};

} // namespace lumvane
