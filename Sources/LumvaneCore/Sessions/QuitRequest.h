#pragma once

#include <optional>
#include <variant>

#include "LumvaneCore/Sessions/QuitDecision.h"

namespace lumvane {

// The one quit under way, kept for the life of the application: what to do with each new quit
// request, and which reason holds when the system finally asks whether the application may end.
class QuitRequest {
public:
    struct Phase {
        // The application was told to terminate for this reason; the system has not asked yet.
        struct Pending {
            QuitDecision::Reason reason;
            friend bool operator==(const Pending&, const Pending&) = default;
        };
        struct Idle {
            friend bool operator==(const Idle&, const Idle&) = default;
        };
        // The quit question is on screen.
        struct Asking {
            friend bool operator==(const Asking&, const Asking&) = default;
        };

        std::variant<Pending, Idle, Asking> value;

        static Phase pending(QuitDecision::Reason reason) { return {Pending{reason}}; }
        static Phase idle() { return {Idle{}}; }
        static Phase asking() { return {Asking{}}; }

        friend bool operator==(const Phase&, const Phase&) = default;
    };

    // What the caller does with a new request.
    enum class Step {
        terminate,            // ask the application to terminate now
        dismissThenTerminate, // end the sheet in front, then terminate on the next turn of the main loop
        ignore,
        answerYes, // the quit question is up: answer it yes
    };

    const Phase& phase() const { return phase_; }

    // A new quit request, and whether any window has a sheet in front. A system reason replaces a
    // pending person's or updater's reason; a person's repeated quit answers an open question yes,
    // while the updater never answers it for the person.
    Step request(QuitDecision::Reason reason, bool sheetInFront);
    // The reason to decide on when the system asks whether to terminate; consumes a pending request.
    QuitDecision::Reason reason(QuitDecision::Reason event);
    // The quit question has been put up.
    void asked();
    // The person's answer to pass on, or none when no question was open.
    std::optional<bool> answer(bool yes);
    // The terminate call returned without terminating.
    void settled();

    friend bool operator==(const QuitRequest&, const QuitRequest&) = default;

private:
    Phase phase_ = Phase::idle();
};

} // namespace lumvane
