/*
 * Takes the session's id, title and shortened copyable id when the notice is made, then builds its
 * texts, checks it against the selection and hashes it from those stored values.
 */
#include "LumvaneCore/Sessions/SessionIDCopy.h"

#include "LumvaneCore/Foundation/HashCombine.h"
#include "LumvaneCore/Foundation/UnicodeText.h"

namespace lumvane {

// Within the initialisers, session and project name the parameters, so title and idPrefix are read
// from the Session passed in, not from the Uuid member.
SessionIDCopy::SessionIDCopy(const Session& session, std::string project)
    : session(session.id), project(std::move(project)), title(session.title),
      idPrefix(UnicodeText::prefixGraphemes(session.copyableID().value_or(""), prefixLength)) {}

std::string SessionIDCopy::name() const { return project + " / " + title; }

std::string SessionIDCopy::announcement() const { return "Session ID copied for " + title + " in " + project; }

// No selection, or a selection that isn't a session, ends the notice.
bool SessionIDCopy::survives(const std::optional<SidebarSelection>& selection) const {
    return selection && selection->asSession() && selection->asSession()->id == session;
}

} // namespace lumvane

std::size_t std::hash<lumvane::SessionIDCopy>::operator()(const lumvane::SessionIDCopy& copy) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, copy.session);
    lumvane::hashCombine(seed, copy.project);
    lumvane::hashCombine(seed, copy.title);
    lumvane::hashCombine(seed, copy.idPrefix);
    return seed;
}
