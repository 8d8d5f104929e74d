/*
 * Builds what a pane shows once its session has stopped: a heading, a sentence on what starting
 * again will do, and a hint with the key for it. The sentence depends on the session kind and is
 * fixed at construction. The key is stored beside its label, so the hint can be relabelled later
 * without the keymap.
 */
#include "LumvaneCore/Panes/StoppedPane.h"

#include "LumvaneCore/Foundation/HashCombine.h"

namespace lumvane {
namespace {

constexpr std::string_view startTitle = "Start session";

std::string_view sentenceFor(SessionKind kind, bool resumes) {
    constexpr std::string_view resumed = "The conversation is kept, and resumes where it left off.";
    constexpr std::string_view restarted = "Its process has ended. It starts again in the same folder.";
    switch (kind) {
    case SessionKind::terminal: return "Its shell has ended. A new one starts in the same folder.";
    case SessionKind::claude: return resumed;
    case SessionKind::codex:
    case SessionKind::fx: return restarted;
    // The one kind whose sentence depends on `resumes`; the others ignore it.
    case SessionKind::vorel: return resumes ? resumed : restarted;
    }
    return restarted;
}

} // namespace

// A stored vorelSession, whatever its value, is what counts as resumable.
StoppedPane::StoppedPane(const Session& session, const Keymap& keymap, const KeyLabels& labels)
    : StoppedPane(session.kind, session.vorelSession.has_value(), keymap, labels) {}

StoppedPane::StoppedPane(SessionKind kind, bool resumes, const Keymap& keymap, const KeyLabels& labels)
    : heading("Session stopped"), sentence(sentenceFor(kind, resumes)), startKey(keymap[Action::stopSession]) {
    // Without a key bound to the action, `start` stays empty and no hint is given.
    if (startKey)
        start = EmptyPane::Start{labels.text(*startKey), std::string(startTitle)};
}

// Works on a copy, so this pane keeps its labels.
StoppedPane StoppedPane::relabelled(const KeyLabels& labels) const {
    StoppedPane pane = *this;
    // A hint that was cleared comes back with its own title: the pane still starts the session.
    if (startKey)
        pane.start = EmptyPane::Start{labels.text(*startKey), start ? start->title : std::string(startTitle)};
    else
        pane.start.reset();
    return pane;
}

} // namespace lumvane

std::size_t std::hash<lumvane::StoppedPane>::operator()(const lumvane::StoppedPane& pane) const noexcept {
    std::size_t seed = 0;
    lumvane::hashCombine(seed, pane.heading);
    lumvane::hashCombine(seed, pane.sentence);
    lumvane::hashCombine(seed, pane.start);
    lumvane::hashCombine(seed, pane.startKey);
    return seed;
}
