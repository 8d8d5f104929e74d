#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/SessionList/SessionList.h"
#include "LumvaneCore/SessionList/ShutGroups.h"
#include "LumvaneCore/SessionList/SidebarSelection.h"

namespace lumvane {

// The place that carries the focus ring while the session list has the keyboard, and the rules
// that keep it on a place the list still shows as the list, its folds and the selection change.
struct SessionListFocus {
    // A focusable place: a group's header, or one of its lines.
    struct Item {
        struct Project {
            Uuid id;
            friend bool operator==(const Project&, const Project&) = default;
        };
        struct Row {
            SessionList::Line::ID line;
            friend bool operator==(const Row&, const Row&) = default;
        };

        std::variant<Project, Row> value;

        static Item project(Uuid id) { return {Project{id}}; }
        static Item row(SessionList::Line::ID line) { return {Row{std::move(line)}}; }

        friend bool operator==(const Item&, const Item&) = default;
    };

    std::optional<Item> item; // none: no place has the focus

    // Each group's header, then its lines unless the group is folded.
    static std::vector<Item> items(const SessionList& list, const ShutGroups::Folds& collapsed);

    SessionListFocus() = default;
    // The selection's place; a session in a folded group focuses the group's header; anything
    // else the list does not show focuses its first place.
    SessionListFocus(const std::optional<SidebarSelection>& selection, const SessionList& list,
                     const ShutGroups::Folds& collapsed);

    // A focus whose place is gone goes to its group's header, else to the first place.
    void repair(const SessionList& list, const ShutGroups::Folds& collapsed);
    // By `count` places, negative upward, over headers and shown lines alike; stops at the ends.
    void move(std::int64_t count, const SessionList& list, const ShutGroups::Folds& collapsed);
    // False, and nothing changes, for a place the list does not show.
    [[nodiscard]] bool focus(const Item& place, const SessionList& list, const ShutGroups::Folds& collapsed);
    void focusHeader(const SessionList& list);

    // The project of the focused place; a header's own id even once its group is gone.
    std::optional<Uuid> project(const SessionList& list) const;
    // The project whose header has the focus.
    std::optional<Uuid> foldingProject() const;
    // What activating the place chooses: a header's project, or the session a line stands for.
    std::optional<SidebarSelection> selection(const SessionList& list) const;

    friend bool operator==(const SessionListFocus&, const SessionListFocus&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::SessionListFocus::Item> {
    std::size_t operator()(const lumvane::SessionListFocus::Item& item) const noexcept;
};

template <>
struct std::hash<lumvane::SessionListFocus> {
    std::size_t operator()(const lumvane::SessionListFocus& focus) const noexcept;
};
