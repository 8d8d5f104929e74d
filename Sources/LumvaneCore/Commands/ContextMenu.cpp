/*
 * Builds each context menu from fixed lists of actions. The constructor picks the blocks of a
 * surface and turns every action into an item by asking the key map for its chord and choosing a
 * title. Blocks stay apart in the stored menu, and items() joins them on demand. The hashes at the
 * end read the same fields that equality compares.
 */
#include "LumvaneCore/Commands/ContextMenu.h"

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

namespace {

using Blocks = std::vector<std::vector<Action>>;

// Shared by the row menu and the pane menu, so a change here shows in both; the project header
// lists its own shorter choice.
const std::vector<Action> newSessions{Action::newSession,     Action::chooseSessionKind,
                                      Action::newSessionRight, Action::newSessionRightChoosing,
                                      Action::newSessionDown,  Action::newSessionDownChoosing};
const std::vector<Action> sessionNaming{Action::renameSession, Action::copySessionID};
const std::vector<Action> sessionLayout{Action::stopSession, Action::detachSession, Action::joinRows,
                                        Action::separateSession};
const std::vector<Action> moves{Action::moveUp, Action::moveDown};
const std::vector<Action> closing{Action::closeSession};

// The pane menu is the row menu without moving (a pane does not stand in the list's order) and
// with the text commands of a terminal at its end.
Blocks blocksOf(ContextMenu::Surface surface) {
    switch (surface) {
    case ContextMenu::Surface::sessionRow: return {newSessions, moves, sessionNaming, sessionLayout, closing};
    case ContextMenu::Surface::projectHeader:
        return {{Action::newSession, Action::chooseSessionKind}, {Action::projectSettings}, moves, closing};
    case ContextMenu::Surface::sidebarGround:
        return {{Action::newProject, Action::newWorkspace}, {Action::workspaceSettings}, {Action::toggleSidebar}};
    case ContextMenu::Surface::pane:
        return {newSessions, sessionNaming, sessionLayout, closing, {Action::copy, Action::paste, Action::selectAll}};
    }
    // Reached only by a value outside the enumeration, since the switch covers every surface; the
    // menu then has no blocks.
    return {};
}

// Only the project header has titles of its own, and an action without one there falls back to its
// general title.
std::string itemTitle(ContextMenu::Surface surface, Action action) {
    if (surface == ContextMenu::Surface::projectHeader) {
        if (const auto header = titleOnProjectHeader(action))
            return std::string(*header);
    }
    return std::string(title(action));
}

} // namespace

ContextMenu::ContextMenu(Surface surface, const Keymap& keymap) {
    for (const std::vector<Action>& actions : blocksOf(surface)) {
        std::vector<Item> block;
        for (const Action action : actions)
            block.push_back({action, keymap[action], itemTitle(surface, action)});
        blocks.push_back(std::move(block)); // every fixed block names at least one action
    }
}

std::vector<ContextMenu::Item> ContextMenu::items() const {
    std::vector<Item> all;
    for (const auto& block : blocks)
        all.insert(all.end(), block.begin(), block.end());
    return all;
}

} // namespace lumvane

std::size_t std::hash<lumvane::ContextMenu::Item>::operator()(const lumvane::ContextMenu::Item& item) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, item.action);
    lumvane::hashCombine(seed, item.key);
    lumvane::hashCombine(seed, item.title);
    return seed;
}

std::size_t std::hash<lumvane::ContextMenu>::operator()(const lumvane::ContextMenu& menu) const noexcept {
    // The block count and each block's size go in before the items, so the grouping counts: blocks
    // of two and one feed the hash differently from blocks of one and two, though items() gives
    // the same list.
    std::size_t seed = menu.blocks.size();
    for (const auto& block : menu.blocks) {
        lumvane::hashCombine(seed, block.size());
        for (const auto& item : block)
            lumvane::hashCombine(seed, item);
    }
    return seed;
}
