/*
 * Keeps one map of windows and answers from it where a session is shown. The queries `detaching`,
 * `mainPane`, `arrival` and `isOnScreen` all rest on `window`, a search by pane, and change
 * nothing; `detach` asks `detaching` first and adds a window only on a detach verdict.
 * `sessionClosed` and `keep` take panes out, drop a window left empty and settle the focus through
 * the joined rows, so they want rows that still hold the departing panes. `apply` replaces the
 * whole map.
 */
#include "LumvaneCore/Panes/DetachedSessions.h"

#include <algorithm>

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/SessionList/SessionList.h"

namespace lumvane {

namespace {

using Window = DetachedSessions::Window;

// A window's focus after its focused session left: the reduced row's focus while the window
// still shows it, else the first pane of that row the window still shows, else its smallest id,
// so the focus is always a pane the window shows.
Uuid settledFocus(const Window& window, const std::optional<PaneTree>& row) {
    if (row) {
        if (window.panes.contains(row->focus)) return row->focus;
        // With a window showing B and C and a row A, B, C focused on A, A is passed over and B is
        // taken.
        for (const auto& pane : row->panes()) {
            if (window.panes.contains(pane)) return pane;
        }
    }
    // The panes must not be empty here, or this reads the end iterator; both callers drop an
    // emptied window first. Taking the smallest id keeps the answer independent of the hash set's
    // order.
    return *std::min_element(window.panes.begin(), window.panes.end());
}

// The row holding `focus` with every pane of `gone` taken out, one at a time in the row's own
// pane order; a removal that would leave nothing leaves the row as it was.
std::optional<PaneTree> reducedRow(const JoinedRows& joined, const Uuid& focus, const std::unordered_set<Uuid>& gone) {
    // The row is looked up through a pane that is itself leaving, so rows that have already lost
    // it give no row, and the focus falls to the smallest id.
    auto row = joined.tree(focus);
    if (!row) return row;
    for (const auto& pane : row->panes()) {
        if (!gone.contains(pane)) continue;
        if (auto reduced = row->removing(pane)) row = std::move(reduced);
    }
    return row;
}

} // namespace

std::unordered_set<Uuid> DetachedSessions::ids() const {
    std::unordered_set<Uuid> result;
    for (const auto& [id, window] : windows_) result.insert(window.panes.begin(), window.panes.end());
    return result;
}

bool DetachedSessions::contains(const Uuid& session) const {
    return window(session).has_value();
}

// Answers a copy, so a caller that edits it must store it back, as `sessionClosed` does. The
// search runs in id order.
std::optional<DetachedSessions::Window> DetachedSessions::window(const Uuid& holding) const {
    for (const auto& [id, window] : windows_) {
        if (window.panes.contains(holding)) return window;
    }
    return std::nullopt;
}

DetachedSessions::Detaching DetachedSessions::detaching(const std::optional<SidebarSelection>& selection,
                                                        const SessionList*) const {
    const auto* session = selection ? selection->asSession() : nullptr;
    if (!session) return Detaching::unavailable();
    return contains(session->id) ? Detaching::bringForward(session->id) : Detaching::detach(session->id);
}

DetachedSessions::MainPane DetachedSessions::mainPane(const Uuid& session) const {
    return contains(session) ? MainPane::placeholder(session) : MainPane::pane(session);
}

DetachedSessions::Arrival DetachedSessions::arrival(const Uuid& session) const {
    return contains(session) ? Arrival::ownWindow(session) : Arrival::mainWindow(session);
}

bool DetachedSessions::isOnScreen(const Uuid& session, const std::unordered_set<Uuid>& mainPanes,
                                  std::optional<std::uint64_t> keyWindow) const {
    // For a detached session `mainPanes` is not consulted, since the main window has only a
    // placeholder for it. An empty `keyWindow` equals no id, so the session then counts as off
    // screen.
    if (const auto own = window(session)) return keyWindow == own->id;
    return mainPanes.contains(session);
}

bool DetachedSessions::isOnScreen(const Uuid& session, const std::optional<Uuid>& mainPane,
                                  const std::optional<Uuid>& keySessionWindow) const {
    std::unordered_set<Uuid> mainPanes;
    if (mainPane) mainPanes.insert(*mainPane);
    std::optional<std::uint64_t> keyWindow;
    if (keySessionWindow) {
        // A key session without a window of its own leaves `keyWindow` empty.
        if (const auto key = window(*keySessionWindow)) keyWindow = key->id;
    }
    return isOnScreen(session, mainPanes, keyWindow);
}

DetachedSessions::Detaching DetachedSessions::detach(const std::optional<SidebarSelection>& selection,
                                                     const SessionList* list) {
    auto verdict = detaching(selection, list);
    const auto* detached = std::get_if<Detaching::Detach>(&verdict.value);
    if (!detached) return verdict;
    // Incremented before use: after id 4 the new window gets 5. The selected session goes in at
    // once, so the window has a pane even when there is no list or no line for it.
    Window window{++nextID_, {detached->session}, detached->session};
    if (const auto* line = list ? list->lineContaining(detached->session) : nullptr) {
        for (const auto& row : line->rows) window.panes.insert(row.id);
    }
    windows_.emplace(window.id, std::move(window));
    return verdict;
}

void DetachedSessions::windowClosed(const Uuid& session) {
    if (const auto own = window(session)) windows_.erase(own->id);
}

std::unordered_set<Uuid> DetachedSessions::windowClosed(std::uint64_t window) {
    const auto found = windows_.find(window);
    if (found == windows_.end()) return {};
    // Moved out before the erase, which destroys the stored window.
    auto panes = std::move(found->second.panes);
    windows_.erase(found);
    return panes;
}

void DetachedSessions::sessionClosed(const Uuid& session, const JoinedRows& joined) {
    auto own = window(session);
    if (!own) return;
    // Taken out before the focus is settled, so that `settledFocus` cannot choose the closed
    // session again.
    own->panes.erase(session);
    if (own->panes.empty()) {
        windows_.erase(own->id);
        return;
    }
    if (own->focus == session) {
        auto row = joined.tree(session);
        own->focus = settledFocus(*own, row ? row->removing(session) : std::nullopt);
    }
    // `own` is a copy; without this store the removal and the new focus would be lost.
    windows_[own->id] = std::move(*own);
}

void DetachedSessions::focus(const Uuid& session) {
    for (auto& [id, window] : windows_) {
        // A session that no window shows changes nothing, so a focus always stays among its
        // window's panes.
        if (window.panes.contains(session)) window.focus = session;
    }
}

std::unordered_set<Uuid> DetachedSessions::keep(const std::unordered_set<Uuid>& only, const JoinedRows& joined) {
    // Collected in full before any window shrinks, because `ids` reads the same windows and
    // `reducedRow` needs the whole set to pass over every departing pane.
    std::unordered_set<Uuid> gone;
    for (const auto& session : ids()) {
        if (!only.contains(session)) gone.insert(session);
    }
    for (auto it = windows_.begin(); it != windows_.end();) {
        auto& window = it->second;
        std::erase_if(window.panes, [&](const Uuid& pane) { return gone.contains(pane); });
        if (window.panes.empty()) {
            // `erase` answers the next window, so only a window that stays advances the iterator
            // itself.
            it = windows_.erase(it);
            continue;
        }
        if (!window.panes.contains(window.focus)) {
            window.focus = settledFocus(window, reducedRow(joined, window.focus, gone));
        }
        ++it;
    }
    return gone;
}

void DetachedSessions::apply(const TreeChange::State& state) {
    windows_.clear();
    for (const auto& window : state.windows) {
        windows_.try_emplace(window.id, window);
        // Raised but never lowered, so ids handed out earlier stay used up: with 5 as the last id,
        // a state naming 2 and 7 makes the next window 8, and one naming only 2 makes it 6.
        nextID_ = std::max(nextID_, window.id);
    }
}

} // namespace lumvane

std::size_t std::hash<lumvane::DetachedSessions>::operator()(const lumvane::DetachedSessions& sessions) const noexcept {
    std::size_t seed = 0;
    // The map iterates in id order, so equal values hash alike. `nextID_` goes in below because
    // equality compares it too.
    for (const auto& [id, window] : sessions.windows_) {
        lumvane::hashCombine(seed, id);
        lumvane::hashCombine(seed, window);
    }
    lumvane::hashCombine(seed, sessions.nextID_);
    return seed;
}
