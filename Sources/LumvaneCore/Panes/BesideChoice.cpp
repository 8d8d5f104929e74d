/*
 * Decides whether a session kind chosen in the sheet may still be used, and hashes the pending
 * choice. BesideChoice::confirm narrows step by step: not cancelled, same host, pane still in the
 * tree, split still available. It is const and leaves the choice as it was, so it can be asked
 * again with a newer place.
 */
#include "LumvaneCore/Panes/BesideChoice.h"

#include <algorithm>

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

namespace {

// The place when it stands in the host the choice was made for.
bool isInHost(const TreeAct::Place& place, const BesideChoice::Host& host) {
    // A window must match by id as well as by sort, since another session window is a different
    // host; the main host has no id to compare.
    if (const auto* window = std::get_if<BesideChoice::Host::Window>(&host.value)) {
        const auto* shown = std::get_if<TreeAct::Place::SessionWindow>(&place.value);
        return shown && shown->window == window->id;
    }
    return std::holds_alternative<TreeAct::Place::Main>(place.value);
}

} // namespace

BesideChoice::BesideChoice(Uuid pane, SessionList::Line::ID line, PaneTree::Direction direction, Host host,
                           SessionKind kind)
    : choice(kind), pane_(pane), line_(std::move(line)), direction_(direction), host_(std::move(host)) {}

std::optional<SessionKind> BesideChoice::confirm(const TreeAct::Place& place) const {
    if (isCancelled_ || !isInHost(place, host_)) return std::nullopt;
    // The host test has already limited the place to a session window or the main one before its
    // context is read.
    const auto panes = place.context()->tree.panes();
    if (std::find(panes.begin(), panes.end(), pane_) == panes.end()) return std::nullopt;
    // Asked for the pane itself, wherever the row's focus has gone meanwhile.
    auto beside = place;
    beside.context()->tree.focus = pane_;
    // Every direction other than down is asked as a split to the right.
    const auto action =
        direction_ == PaneTree::Direction::down ? Action::newSessionDownChoosing : Action::newSessionRightChoosing;
    if (!TreeAct::answer(action, beside).isAvailable()) return std::nullopt;
    return choice.kind;
}

} // namespace lumvane

std::size_t std::hash<lumvane::BesideChoice::Host>::operator()(const lumvane::BesideChoice::Host& host) const noexcept {
    // Starting from the variant index separates the main host from windows, whose id is mixed in
    // on top.
    std::size_t seed = host.value.index();
    if (const auto* window = std::get_if<lumvane::BesideChoice::Host::Window>(&host.value)) {
        lumvane::hashCombine(seed, window->id);
    }
    return seed;
}

std::size_t std::hash<lumvane::BesideChoice>::operator()(const lumvane::BesideChoice& choice) const noexcept {
    // Covers the same fields as the defaulted equality, so equal choices hash alike; the private
    // ones are reached through the friend declaration.
    std::size_t seed = 0;
    lumvane::hashCombine(seed, choice.pane_);
    lumvane::hashCombine(seed, choice.line_);
    lumvane::hashCombine(seed, choice.direction_);
    lumvane::hashCombine(seed, choice.host_);
    lumvane::hashCombine(seed, choice.choice);
    lumvane::hashCombine(seed, choice.isCancelled_);
    return seed;
}
