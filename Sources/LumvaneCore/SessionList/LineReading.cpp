/*
 * Reads a list line for the eye and for a screen reader. The constructor resolves each row's
 * state, gathers the phrases into `body`, and derives mark, state and word from the collected
 * states; `spoken` later wraps that `body` in a sentence. The age is computed apart and passed in,
 * so it can change without a new reading.
 */
#include "LumvaneCore/SessionList/LineReading.h"

#include <vector>

#include "LumvaneCore/Foundation/UnicodeText.h"
#include "LumvaneCore/Sessions/SessionAge.h"

namespace lumvane {

namespace {

SessionState rowState(const SessionList::Row& row, const std::unordered_map<Uuid, SessionState>& states) {
    if (row.isWaiting) return SessionState::waiting;
    const auto found = states.find(row.id);
    if (found == states.end() || found->second == SessionState::waiting) return SessionState::idle;
    return found->second;
}

// A joined row reads as its mark says, so it is idle even when all its sessions have ended.
SessionState stateOfMark(LineMark mark) {
    switch (mark) {
    case LineMark::dot: return SessionState::waiting;
    case LineMark::ring: return SessionState::working;
    case LineMark::blank: break;
    }
    return SessionState::idle;
}

} // namespace

LineReading::LineReading(const SessionList::Line& line, const std::unordered_map<Uuid, SessionState>& states,
                         const EdgeOf& edge)
    : count(static_cast<std::int64_t>(line.rows.size())) {
    std::vector<SessionState> rowStates;
    rowStates.reserve(line.rows.size());
    for (const auto& row : line.rows) {
        const auto read = rowStates.emplace_back(rowState(row, states));
        if (!waitingPane && read == SessionState::waiting) waitingPane = row.id;
        if (!body.empty()) body += "; ";
        body += row.title;
        // An idle row adds only its title: an idle "a" and a working "b" give "a; b, " and then
        // the words for working in lower case.
        if (read == SessionState::idle) continue;
        body += ", ";
        body += UnicodeText::lowercased(said(read, edge(row.id)));
    }
    mark = lineMark(rowStates);
    // A lone row keeps its exact state, which the three marks may be too coarse to tell; several
    // rows, or none, read by the mark.
    state = rowStates.size() == 1 ? rowStates.front() : stateOfMark(mark);
    word = said(state, waitingPane ? edge(*waitingPane) : std::nullopt);
}

std::string LineReading::spoken(bool detached, std::string_view age, const std::optional<std::string>& chord) const {
    std::string text = "Joined row, " + std::to_string(count) + " sessions";
    if (detached) text += ", in its own window";
    text += ": ";
    text += body;
    if (age != unknownAge) {
        text += ", ";
        text += age;
    }
    if (chord) text += ", " + *chord;
    return text;
}

std::string LineReading::age(std::span<const Uuid> sessions, Clock::time_point now, const LastByte& lastByte) {
    std::optional<Clock::time_point> latest;
    for (const auto& session : sessions) {
        const auto byte = lastByte(session);
        // Sessions without a known time are passed over, so one known time is enough for an age.
        if (byte && (!latest || *byte > *latest)) latest = byte;
    }
    if (!latest) return std::string(unknownAge);
    return SessionAge::format(std::chrono::duration<double>(now - *latest).count());
}

} // namespace lumvane
