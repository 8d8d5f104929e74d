/*
 * Turns the workspace list and the key map into menu rows in list order, followed by two command
 * blocks of one item each. The hashes below go over the built rows and items.
 */
#include "LumvaneCore/Sessions/WorkspaceMenu.h"

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {
namespace {

ContextMenu::Item item(Action action, const Keymap& keymap) {
    return {action, keymap[action], std::string(title(action))};
}

} // namespace

WorkspaceMenu::WorkspaceMenu(const WorkspaceList& list, const Keymap& keymap)
    : blocks{{item(Action::newWorkspace, keymap)}, {item(Action::workspaceSettings, keymap)}} {
    int position = 0;
    for (const Workspace& workspace : list.workspaces()) {
        // The counter is raised before it is used because positions count from 1: the first
        // workspace asks for the binding of 1, the second for that of 2.
        const auto binding = keymap.bindingSelectingWorkspaceAt(++position);
        rows.push_back({workspace.id, list.displayTitle(workspace.id).value_or(""), workspace.id == list.currentID(),
                        binding ? std::optional(binding->second) : std::nullopt});
    }
}

} // namespace lumvane

std::size_t std::hash<lumvane::WorkspaceMenu::Row>::operator()(const lumvane::WorkspaceMenu::Row& row) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, row.id);
    lumvane::hashCombine(seed, row.name);
    lumvane::hashCombine(seed, row.isCurrent);
    lumvane::hashCombine(seed, row.key);
    return seed;
}

std::size_t std::hash<lumvane::WorkspaceMenu>::operator()(const lumvane::WorkspaceMenu& menu) const noexcept {
    std::size_t seed = 0;
    for (const auto& row : menu.rows)
        lumvane::hashCombine(seed, row);
    // The items are hashed as one flat run, so menus that differ only in their grouping share a
    // hash and equality has to tell them apart.
    for (const auto& block : menu.blocks)
        for (const auto& item : block)
            lumvane::hashCombine(seed, item);
    return seed;
}
