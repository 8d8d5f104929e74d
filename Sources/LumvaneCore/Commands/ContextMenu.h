#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LumvaneCore/Commands/Action.h"
#include "LumvaneCore/Commands/Keymap.h"

namespace lumvane {

// What the context menu of a surface offers: a fixed selection of actions in blocks that the menu
// separates with dividers, each item with its chord and base title. Whether an item is enabled and
// the title it finally shows are settled when the menu is validated, like every main-menu command.
struct ContextMenu {
    enum class Surface { sessionRow, projectHeader, sidebarGround, pane };
    static constexpr std::array allSurfaces{Surface::sessionRow, Surface::projectHeader, Surface::sidebarGround,
                                            Surface::pane};

    struct Item {
        Action action = Action::newSession;
        std::optional<Key> key; // absent for an action the key map leaves unbound
        std::string title;

        friend bool operator==(const Item&, const Item&) = default;
    };

    // Never an empty block.
    std::vector<std::vector<Item>> blocks;

    ContextMenu(Surface surface, const Keymap& keymap);

    // Every item of every block, in order.
    std::vector<Item> items() const;

    friend bool operator==(const ContextMenu&, const ContextMenu&) = default;
};

} // namespace lumvane

template <>
struct std::hash<lumvane::ContextMenu::Item> {
    std::size_t operator()(const lumvane::ContextMenu::Item& item) const noexcept;
};

template <>
struct std::hash<lumvane::ContextMenu> {
    std::size_t operator()(const lumvane::ContextMenu& menu) const noexcept;
};
