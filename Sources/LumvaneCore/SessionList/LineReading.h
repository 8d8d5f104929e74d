#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "LumvaneCore/Foundation/Uuid.h"
#include "LumvaneCore/ProgramOutput/WaitingNotice.h"
#include "LumvaneCore/SessionList/LineMark.h"
#include "LumvaneCore/SessionList/SessionList.h"
#include "LumvaneCore/Sessions/SessionState.h"

namespace lumvane {

// What one list line shows and says: its mark, its state and the state's words, a phrase per
// session, and the sentence a screen reader speaks. Remade on every refill and on the sidebar's
// state beat; the age is remade alone on its own, faster beat.
struct LineReading {
    using Clock = std::chrono::system_clock;
    // Why a waiting session waits, when known.
    using EdgeOf = std::function<std::optional<WaitingNotice::Edge>(const Uuid& session)>;
    // When the session's terminal last received a byte, when known.
    using LastByte = std::function<std::optional<Clock::time_point>(const Uuid& session)>;

    // Read when no time is known.
    static constexpr std::string_view unknownAge = "\u2014";

    LineMark mark = LineMark::blank;
    SessionState state = SessionState::idle; // of the line as a whole
    std::optional<Uuid> waitingPane;         // the first waiting session, in row order
    std::string body;                        // a phrase per row, joined by "; "
    std::string word;                        // the words of `state`
    std::int64_t count = 0;                  // rows

    // Only a row's own waiting flag makes it waiting: a state of waiting in `states` reads idle,
    // as does a row the map does not know.
    LineReading(const SessionList::Line& line, const std::unordered_map<Uuid, SessionState>& states,
                const EdgeOf& edge);

    // The spoken text of a joined row; `chord` is the key text of the action that selects it.
    std::string spoken(bool detached, std::string_view age, const std::optional<std::string>& chord) const;

    // The time since the latest last byte of the sessions; `unknownAge` without any.
    static std::string age(std::span<const Uuid> sessions, Clock::time_point now, const LastByte& lastByte);

    friend bool operator==(const LineReading&, const LineReading&) = default;
};

} // namespace lumvane
