/*
 * Flattens the session list into one sequence of places, headers and shown lines, and keeps the
 * keyboard focus on it. The sequence is rebuilt from the list and its folds in each call that
 * needs it, so the only state is the focused place, held by id rather than by index. After the
 * list or its folds change, a repair puts a vanished focus back on a shown place, and a move
 * repairs before it steps.
 */
#include "LumvaneCore/SessionList/SessionListFocus.h"

#include <algorithm>

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

namespace {

using Item = SessionListFocus::Item;

// None covers both a missing item and one absent from the places, so callers use the result as a
// test for being shown.
std::optional<std::size_t> indexOf(const std::vector<Item>& places, const std::optional<Item>& item) {
    if (!item) return std::nullopt;
    const auto found = std::find(places.begin(), places.end(), *item);
    if (found == places.end()) return std::nullopt;
    return static_cast<std::size_t>(found - places.begin());
}

std::optional<Item> first(const std::vector<Item>& places) {
    if (places.empty()) return std::nullopt;
    return places.front();
}

// The place of a selection, before asking whether the list shows it.
std::optional<Item> placeOf(const std::optional<SidebarSelection>& selection, const SessionList& list) {
    if (!selection) return std::nullopt;
    if (const auto* project = selection->asProject()) return Item::project(project->id);
    // The place keeps the line's id, not the session's, so sessions found on the same line share
    // one place.
    if (const auto* line = list.lineContaining(selection->asSession()->id)) return Item::row(line->id());
    return std::nullopt;
}

// Both pointers are set or both are null, and they point into the list that was searched.
struct Found {
    const SessionList::Group* group = nullptr;
    const SessionList::Line* line = nullptr;
};

// The first line with the id, folded or not, and its group.
Found lineWith(const SessionList::Line::ID& id, const SessionList& list) {
    // Folds are ignored on purpose: a row just hidden by a fold must still lead to its group, or
    // repair could not move the focus to that header.
    for (const auto& group : list.groups) {
        for (const auto& line : group.lines) {
            if (line.id() == id) return {&group, &line};
        }
    }
    return {};
}

} // namespace

std::vector<Item> SessionListFocus::items(const SessionList& list, const ShutGroups::Folds& collapsed) {
    std::vector<Item> places;
    for (const auto& group : list.groups) {
        places.push_back(Item::project(group.id));
        // The header is already in, so a folded group still gives one place: groups of 2 and 3
        // lines with the first folded give 1 + 4 = 5.
        if (collapsed.contains(ShutGroups::Fold(group.id, list.workspace))) continue;
        for (const auto& line : group.lines) places.push_back(Item::row(line.id()));
    }
    return places;
}

SessionListFocus::SessionListFocus(const std::optional<SidebarSelection>& selection, const SessionList& list,
                                   const ShutGroups::Folds& collapsed) {
    const auto places = items(list, collapsed);
    if (const auto candidate = placeOf(selection, list); indexOf(places, candidate)) {
        item = candidate;
        return;
    }
    // Headers are shown even when folded, so a project that failed above is not in the list and
    // falls through to the first place.
    if (selection && selection->asSession()) {
        if (const auto project = list.projectOf(*selection)) {
            item = Item::project(*project);
            return;
        }
    }
    item = first(places);
}

void SessionListFocus::repair(const SessionList& list, const ShutGroups::Folds& collapsed) {
    const auto places = items(list, collapsed);
    if (indexOf(places, item)) return;
    // A focused header reports its own id even after its group is gone, so the id is checked
    // against the places before use.
    if (const auto header = project(list); header && indexOf(places, Item::project(*header))) {
        item = Item::project(*header);
        return;
    }
    item = first(places);
}

void SessionListFocus::move(std::int64_t count, const SessionList& list, const ShutGroups::Folds& collapsed) {
    repair(list, collapsed);
    const auto places = items(list, collapsed);
    const auto index = indexOf(places, item);
    // After the repair, only a list without groups has no index.
    if (!index) return;
    const auto at = static_cast<std::int64_t>(*index);
    const auto last = static_cast<std::int64_t>(places.size()) - 1;
    // Clamping the step rather than the sum keeps a huge count from overflowing.
    item = places[static_cast<std::size_t>(at + std::clamp(count, -at, last - at))];
}

bool SessionListFocus::focus(const Item& place, const SessionList& list, const ShutGroups::Folds& collapsed) {
    if (!indexOf(items(list, collapsed), place)) return false;
    item = place;
    return true;
}

void SessionListFocus::focusHeader(const SessionList& list) {
    // A focus whose line has left the list stays as it is.
    if (const auto header = project(list)) item = Item::project(*header);
}

std::optional<Uuid> SessionListFocus::project(const SessionList& list) const {
    if (!item) return std::nullopt;
    if (const auto* header = std::get_if<Item::Project>(&item->value)) return header->id;
    const auto found = lineWith(std::get<Item::Row>(item->value).line, list);
    if (!found.group) return std::nullopt;
    return found.group->id;
}

std::optional<Uuid> SessionListFocus::foldingProject() const {
    if (!item) return std::nullopt;
    if (const auto* header = std::get_if<Item::Project>(&item->value)) return header->id;
    return std::nullopt;
}

std::optional<SidebarSelection> SessionListFocus::selection(const SessionList& list) const {
    if (!item) return std::nullopt;
    if (const auto* header = std::get_if<Item::Project>(&item->value)) return SidebarSelection::project(header->id);
    const auto found = lineWith(std::get<Item::Row>(item->value).line, list);
    if (!found.line) return std::nullopt;
    // This can differ from the session the focus was set from, since the line's own focus decides.
    return SidebarSelection::session(found.line->focus());
}

} // namespace lumvane

std::size_t std::hash<lumvane::SessionListFocus::Item>::operator()(
    const lumvane::SessionListFocus::Item& item) const noexcept {
    using Item = lumvane::SessionListFocus::Item;
    std::size_t seed = item.value.index();
    if (const auto* header = std::get_if<Item::Project>(&item.value)) {
        lumvane::hashCombine(seed, header->id);
    } else {
        lumvane::hashCombine(seed, std::get<Item::Row>(item.value).line);
    }
    return seed;
}

std::size_t std::hash<lumvane::SessionListFocus>::operator()(const lumvane::SessionListFocus& focus) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, focus.item);
    return seed;
}
