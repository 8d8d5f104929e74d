/*
 * Decides whether a waiting session gets a desktop banner, and composes its words. Attention is
 * turned into an edge, and the edge into a sentence. The ledger hands out a numbered ticket with
 * issue and later settles it with admit, so a banner that was replaced, withdrawn or switched off
 * in between is not posted. Permission reads are numbered in the same spirit, so that a late
 * answer cannot replace a newer one.
 */
#include "LumvaneCore/ProgramOutput/WaitingNotice.h"

#include <algorithm>

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Sessions/Session.h"
#include "LumvaneCore/Sessions/SessionState.h"
#include "LumvaneCore/Sessions/WorkspaceList.h"

namespace lumvane {
namespace {

WaitingNotice::Edge edgeOf(ProgramStatus::Blocker blocker) {
    switch (blocker) {
    case ProgramStatus::Blocker::permission: return WaitingNotice::Edge::permission;
    case ProgramStatus::Blocker::question: return WaitingNotice::Edge::question;
    case ProgramStatus::Blocker::auth: return WaitingNotice::Edge::auth;
    }
    // Reached only by a value outside the enumeration.
    return WaitingNotice::Edge::question;
}

} // namespace

std::uint64_t WaitingNotice::PermissionReads::begin() { return ++issued; }

bool WaitingNotice::PermissionReads::answered(std::uint64_t number, std::optional<Permission> permission) {
    // Answers may arrive out of order. If reads 1 and 2 are begun and 2 is answered first, taken
    // is 2 and the answer to 1 is dropped.
    if (taken >= number)
        return false;
    // Recorded even when the permission is unchanged, so older answers are still refused. The
    // result is true only when latest changed.
    taken = number;
    if (permission == latest)
        return false;
    latest = permission;
    return true;
}

void WaitingNotice::Ledger::setBanners(bool on) {
    bannersOn = on;
    // Tickets already issued stop being current, and switching banners on again does not bring
    // them back.
    if (!on)
        current.clear();
}

WaitingNotice::Ledger::Ticket WaitingNotice::Ledger::issue(const Uuid& session) {
    // The number advances even with banners off, so no two tickets share one. A new ticket for a
    // session replaces its earlier one.
    ++next;
    if (bannersOn)
        current[session] = next;
    return {session, next};
}

void WaitingNotice::Ledger::withdraw(const Uuid& session) { current.erase(session); }

bool WaitingNotice::Ledger::isCurrent(const Ticket& ticket) const {
    const auto found = current.find(ticket.session);
    return found != current.end() && found->second == ticket.number;
}

bool WaitingNotice::Ledger::admit(const Ticket& ticket, Clock::time_point now) {
    if (!isCurrent(ticket))
        return false;
    // Posts that have reached the window's age are removed first, so the limits below count recent
    // ones only.
    std::erase_if(posts, [&](const Post& post) { return now - post.at >= window; });
    const bool sessionPosted =
        std::any_of(posts.begin(), posts.end(), [&](const Post& post) { return post.session == ticket.session; });
    // A banner needs room under the overall limit and no recent post from the same session.
    if (posts.size() < overall && !sessionPosted) {
        posts.push_back({ticket.session, now});
        return true;
    }
    // A refused ticket is withdrawn, so asking again later cannot post it; the session needs a new
    // one.
    withdraw(ticket.session);
    return false;
}

std::optional<WaitingNotice::Edge> WaitingNotice::edge(const StatusRecords::Attention& attention) {
    // A block of no stated kind has no edge.
    if (const auto* blocked = std::get_if<StatusRecords::Attention::Blocked>(&attention.value))
        return blocked->kind ? std::optional(edgeOf(*blocked->kind)) : std::nullopt;
    if (std::holds_alternative<StatusRecords::Attention::Done>(attention.value))
        return Edge::finished;
    if (std::holds_alternative<StatusRecords::Attention::Error>(attention.value))
        return Edge::failed;
    return std::nullopt;
}

// A banner is withheld only when the app is active and the session is on screen; either one alone
// is not enough.
bool WaitingNotice::shouldPost(bool appIsActive, bool isOnScreen) { return !(appIsActive && isOnScreen); }

std::string WaitingNotice::sentence(std::optional<Edge> edge) {
    return std::string(said(SessionState::waiting, edge)) + ".";
}

// For the first three kinds the banner uses the kind's initial title and ignores the session's
// current title.
std::string WaitingNotice::name(const Session& session) {
    switch (session.kind) {
    case SessionKind::terminal:
    case SessionKind::codex:
    case SessionKind::fx: return std::string(initialTitle(session.kind));
    case SessionKind::claude:
    case SessionKind::vorel: return session.title;
    }
    return session.title;
}

WaitingNotice::Words WaitingNotice::words(std::optional<Edge> edge, std::string_view session,
                                          std::string_view project) {
    return {std::string(project), std::string(session), sentence(edge)};
}

WaitingNotice::Words WaitingNotice::words(std::optional<Edge> edge, const Session& session,
                                          std::string_view project) {
    return words(edge, name(session), project);
}

std::string WaitingNotice::eitherWay(std::string_view chord) {
    if (chord.empty())
        return "Dots in the list work either way.";
    return "Dots in the list and " + std::string(chord) + " work either way.";
}

std::optional<std::string> WaitingNotice::note(Permission permission, bool bannersOn) {
    switch (permission) {
    case Permission::allowed: return std::nullopt;
    case Permission::notAsked:
        // With banners off there is nothing to announce, whereas the note on a refusal is given in
        // either case.
        if (!bannersOn)
            return std::nullopt;
        return "The desktop may ask the first time a session waits.";
    case Permission::refused:
        return "The desktop is not showing Lumvane's banners. Allow them in its notification settings.";
    }
    return std::nullopt;
}

std::optional<Uuid> WaitingNotice::workspace(const Uuid& holding, const WorkspaceList& workspaces) {
    // The current workspace is tried first, so it wins over an earlier one in the list that also
    // holds the session.
    if (workspaces.current().holds(holding))
        return workspaces.currentID();
    for (const Workspace& each : workspaces.workspaces())
        if (each.holds(holding))
            return each.id;
    return std::nullopt;
}

} // namespace lumvane

std::size_t std::hash<lumvane::WaitingNotice::Words>::operator()(
    const lumvane::WaitingNotice::Words& words) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, words.title);
    lumvane::hashCombine(seed, words.subtitle);
    lumvane::hashCombine(seed, words.body);
    return seed;
}

std::size_t std::hash<lumvane::WaitingNotice::Ledger::Ticket>::operator()(
    const lumvane::WaitingNotice::Ledger::Ticket& ticket) const noexcept {
    // Mixes both fields, since tickets of one session differ only in their number.
    std::size_t seed = 0;
    lumvane::hashCombine(seed, ticket.session);
    lumvane::hashCombine(seed, ticket.number);
    return seed;
}
