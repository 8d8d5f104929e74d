/*
 * Turns a session's state, and for a waiting session the edge it waits on, into the words shown.
 */
#include "LumvaneCore/Sessions/SessionState.h"

namespace lumvane {

namespace {

std::string_view saidFor(WaitingNotice::Edge edge) {
    switch (edge) {
    case WaitingNotice::Edge::permission: return "Needs your permission";
    case WaitingNotice::Edge::question: return "Has a question for you";
    case WaitingNotice::Edge::auth: return "Needs you to sign in";
    case WaitingNotice::Edge::finished: return "Finished";
    case WaitingNotice::Edge::failed: return "Stopped with an error";
    }
    // The switch has no default, so a compiler that checks enum switches can point out an edge
    // without words.
    return {};
}

} // namespace

std::string_view said(SessionState state) {
    switch (state) {
    case SessionState::waiting: return "Waiting for you";
    case SessionState::working: return "Working";
    case SessionState::idle: return "Idle";
    case SessionState::ended: return "Ended";
    case SessionState::stopped: return "Stopped";
    }
    return {};
}

std::string_view said(SessionState state, std::optional<WaitingNotice::Edge> edge) {
    // Both conditions count: an idle session with the edge finished still says "Idle".
    if (state == SessionState::waiting && edge) return saidFor(*edge);
    return said(state);
}

} // namespace lumvane
