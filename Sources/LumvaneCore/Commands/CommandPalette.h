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
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/SessionList/SessionList.h"
#include "LumvaneCore/State/SettingsWalk.h"

namespace lumvane {

// One searchable list of everything the keyboard can do or reach at this moment: the actions that
// apply here and the places to go. The entries are rebuilt while the palette is open; the typed
// query filters and ranks them, and sorts the matches into titled groups.
class CommandPalette {
public:
    // Where a destination entry goes.
    struct Destination {
        struct Workspace {
            Uuid id;
            friend bool operator==(const Workspace&, const Workspace&) = default;
        };
        // A project within one workspace.
        struct Project {
            Uuid workspace;
            Uuid project;
            friend bool operator==(const Project&, const Project&) = default;
        };
        // A line of the session list: a single session or a joined row.
        struct Row {
            SessionList::Line::ID line;
            friend bool operator==(const Row&, const Row&) = default;
        };
        // One session's pane.
        struct Pane {
            Uuid session;
            friend bool operator==(const Pane&, const Pane&) = default;
        };
        // A page of the settings window.
        struct Settings {
            SettingsWalk::Section section;
            friend bool operator==(const Settings&, const Settings&) = default;
        };

        std::variant<Workspace, Project, Row, Pane, Settings> value;

        static Destination workspace(Uuid id) { return {Workspace{id}}; }
        static Destination project(Uuid workspace, Uuid project) { return {Project{workspace, project}}; }
        static Destination row(SessionList::Line::ID line) { return {Row{std::move(line)}}; }
        static Destination pane(Uuid session) { return {Pane{session}}; }
        static Destination settings(SettingsWalk::Section section) { return {Settings{section}}; }
        friend bool operator==(const Destination&, const Destination&) = default;
    };

    // One line of the palette: an action entry or a destination entry. An action entry made for a
    // session has both: it acts on that session's pane.
    struct Entry {
        // What the selection remembers across rebuilt entries.
        struct ID {
            struct Command {
                Action action;
                friend bool operator==(const Command&, const Command&) = default;
            };
            struct Place {
                Destination destination;
                friend bool operator==(const Place&, const Place&) = default;
            };

            std::variant<Command, Place> value;

            static ID command(Action action) { return {Command{action}}; }
            static ID destination(Destination destination) { return {Place{std::move(destination)}}; }
            friend bool operator==(const ID&, const ID&) = default;
        };

        std::optional<Action> action;
        std::optional<Destination> destination;
        std::optional<Uuid> session;
        std::string title;
        std::optional<std::string> subtitle;
        bool isWaiting = false;
        // Why the entry cannot be used now: it is shown, but disabled.
        std::optional<std::string> reason;
        // The action whose chord is the entry's key cap.
        std::optional<Action> accelerator;
        // Searched, never shown.
        std::vector<std::string> keywords;
        // The entry's group goes ahead of groups without a leading entry.
        bool leads = false;

        // An action entry: the action's own title unless one is given; made for a session, it goes to
        // that session's pane and shows no key cap, since the action's chord acts elsewhere.
        static Entry acting(Action action, std::optional<std::string> title, bool isWaiting,
                            std::optional<Uuid> session, std::optional<std::string> subtitle,
                            std::optional<std::string> reason);
        static Entry reaching(Destination destination, std::string title, std::optional<std::string> subtitle,
                              bool isWaiting, std::optional<Action> accelerator, std::optional<std::string> reason,
                              std::vector<std::string> keywords, bool leads);

        ID id() const;
        bool isEnabled() const { return !reason; }
        // The reason, then the subtitle, joined by " · "; none when that is empty.
        std::optional<std::string> detail() const;
        // The spoken label of the key cap: the numbered go-to actions say where they go.
        std::string chipLabel() const;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    struct Group {
        std::string title;
        std::vector<Entry> entries;
        friend bool operator==(const Group&, const Group&) = default;
    };

    CommandPalette() = default;
    // The matching texts of every entry are prepared here, once per rebuild, so a keystroke only
    // searches them.
    explicit CommandPalette(std::vector<Entry> entries);
    // The same, taking the matching texts of an earlier palette's entry at the same place when the
    // entry is searched by the same texts: a refresh rarely changes more than a few entries.
    CommandPalette(std::vector<Entry> entries, const CommandPalette& earlier);

    const std::vector<Entry>& entries() const { return entries_; }

    // The entries that match the search field's whole text, ranked: those whose title and subtitle
    // hold the query, then those whose keywords do, then those holding its letters in order; the
    // built order inside each tier. An empty query (after trimming) matches everything.
    std::vector<Entry> matching(std::string_view query) const;
    // The matches in groups by kind; groups with a literal match go first, then groups with a
    // leading entry, then the order of kinds.
    std::vector<Group> groups(std::string_view query) const;
    // The words shown when a query that is not blank matches nothing.
    std::optional<std::string> silence(std::string_view query) const;

    // The pane entries of the rows at one position of the list, for the go-to-row action of that
    // position; none for any other action.
    static std::vector<Entry> sessions(int position, const SessionList& list, Action action);

    friend bool operator==(const CommandPalette& a, const CommandPalette& b) { return a.entries_ == b.entries_; }

private:
    // A text lower-cased and composed, with the offsets where its user-perceived characters begin
    // (and its end), so that matches fall on whole characters.
    struct Searchable {
        std::string text;
        std::vector<std::uint32_t> bounds;

        explicit Searchable(std::string_view raw);
        bool isBound(std::size_t offset) const;
        bool contains(const Searchable& query) const;
        bool carries(const Searchable& query) const;
        std::string_view character(std::size_t index) const;
        std::size_t characterCount() const { return bounds.empty() ? 0 : bounds.size() - 1; }
    };

    struct Prepared {
        Searchable near;
        Searchable full;
    };

    enum class Tier : unsigned char { near, full, letters };
    struct Match {
        std::size_t index;
        Tier tier;
    };

    static Prepared prepared(const Entry& entry);
    // The query trimmed, lower-cased and composed; none when nothing is left, which matches all.
    static std::optional<Searchable> searchedFor(std::string_view query);
    std::vector<Match> ranked(const std::optional<Searchable>& query) const;

    std::vector<Entry> entries_;
    std::vector<Prepared> prepared_;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::CommandPalette::Destination> {
    std::size_t operator()(const lumvane::CommandPalette::Destination& destination) const noexcept;
};

template <>
struct std::hash<lumvane::CommandPalette::Entry::ID> {
    std::size_t operator()(const lumvane::CommandPalette::Entry::ID& id) const noexcept;
};

template <>
struct std::hash<lumvane::CommandPalette::Entry> {
    std::size_t operator()(const lumvane::CommandPalette::Entry& entry) const noexcept;
};

template <>
struct std::hash<lumvane::CommandPalette::Group> {
    std::size_t operator()(const lumvane::CommandPalette::Group& group) const noexcept;
};

template <>
struct std::hash<lumvane::CommandPalette> {
    std::size_t operator()(const lumvane::CommandPalette& palette) const noexcept;
};
