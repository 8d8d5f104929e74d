/*
 * Copies a session's id, given name and automatic title into one value that can be compared and
 * hashed without the session.
 */
#include "LumvaneCore/Sessions/SessionNaming.h"

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {

SessionNaming::SessionNaming(const Session& session, std::string_view project, const PromptTitle& on)
    : session(session.id), name(session.givenName.value_or("")),
      placeholder(session.automaticTitle(project, on, Session::RowNaming::shipped)) {}

} // namespace lumvane

// Takes in the three fields that equality compares, so equal values hash alike.
std::size_t std::hash<lumvane::SessionNaming>::operator()(const lumvane::SessionNaming& naming) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, naming.session);
    lumvane::hashCombine(seed, naming.name);
    lumvane::hashCombine(seed, naming.placeholder);
    return seed;
}
