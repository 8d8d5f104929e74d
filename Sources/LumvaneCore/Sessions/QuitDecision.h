#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>

#include "LumvaneCore/Sessions/SessionCensus.h"

namespace lumvane {

// Whether a quit terminates at once or asks the person first, since quitting ends every running session.
struct QuitDecision {
    // Why the application quits.
    enum class Reason {
        person,   // the Quit command, or a quit the system gives no reason for
        logout,   // the user is logging out
        restart,  // the computer is restarting
        shutdown, // the computer is shutting down
        update,   // the updater is relaunching the application; never read from an event
    };
    static constexpr std::array allReasons{Reason::person, Reason::logout, Reason::restart, Reason::shutdown,
                                           Reason::update};

    // Log out, restart and shut down: the system asks, nobody may be there to answer a question.
    static constexpr bool isSystem(Reason reason) {
        return reason == Reason::logout || reason == Reason::restart || reason == Reason::shutdown;
    }

    struct Ask {
        SessionCensus::QuitLoss loss; // what quitting would end
        friend bool operator==(const Ask&, const Ask&) = default;
    };
    struct Now {
        friend bool operator==(const Now&, const Now&) = default;
    };

    std::variant<Ask, Now> value;

    static QuitDecision ask(SessionCensus::QuitLoss loss) { return {Ask{loss}}; }
    static QuitDecision now() { return {Now{}}; }

    // The application asks before a quit that would end running sessions.
    static constexpr bool asks = true;

    // A quit the system asks for (log out, restart, shut down) never waits for a person and never
    // counts the loss; a person's or the updater's quit asks when sessions would end. The loss is
    // computed at most once, only when needed.
    static QuitDecision decide(Reason reason, const std::function<SessionCensus::QuitLoss()>& loss, bool asks);

    // The reason of a quit event's four-character reason code; none or an unknown code is a person's quit.
    static Reason reason(std::optional<std::uint32_t> eventCode);
    // A text as a four-character code: its bytes, most significant first, the last four kept.
    static std::uint32_t code(std::string_view text);

    friend bool operator==(const QuitDecision&, const QuitDecision&) = default;
};

} // namespace lumvane
