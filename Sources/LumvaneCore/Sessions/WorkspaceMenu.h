#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LumvaneCore/Commands/ContextMenu.h"
#include "LumvaneCore/Commands/Key.h"
#include "LumvaneCore/Commands/Keymap.h"
#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/Sessions/WorkspaceList.h"

namespace lumvane {

// The menu that opens from the workspace name under the session list: a row for each workspace
// with the key that goes there, then the commands for a new workspace and for its settings.
struct WorkspaceMenu {
    struct Row {
        Uuid id;
        std::string name; // the title the list shows
        bool isCurrent = false;
        std::optional<Key> key; // none from the tenth workspace on, or when the key map binds none
        friend bool operator==(const Row&, const Row&) = default;
    };

    std::vector<Row> rows;
    std::vector<std::vector<ContextMenu::Item>> blocks;

    WorkspaceMenu(const WorkspaceList& list, const Keymap& keymap);

    friend bool operator==(const WorkspaceMenu&, const WorkspaceMenu&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::WorkspaceMenu::Row> {
    std::size_t operator()(const lumvane::WorkspaceMenu::Row& row) const noexcept;
};

template <>
struct std::hash<lumvane::WorkspaceMenu> {
    std::size_t operator()(const lumvane::WorkspaceMenu& menu) const noexcept;
};
