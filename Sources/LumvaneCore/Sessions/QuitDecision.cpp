/*
 * Settles whether a quit goes ahead or asks first, and reads the reason from a quit event's code.
 * Both early exits come before the loss is counted, so a system quit or switched-off asking never
 * calls the function.
 */
#include "LumvaneCore/Sessions/QuitDecision.h"

namespace lumvane {

QuitDecision QuitDecision::decide(Reason reason, const std::function<SessionCensus::QuitLoss()>& loss, bool asks) {
    if (!asks || isSystem(reason)) return now();
    const SessionCensus::QuitLoss counted = loss();
    if (counted.running < 1) return now();
    return ask(counted);
}

QuitDecision::Reason QuitDecision::reason(std::optional<std::uint32_t> eventCode) {
    struct Named {
        std::string_view code;
        Reason reason;
    };
    static constexpr Named named[] = {
        {"logo", Reason::logout},  {"rlgo", Reason::logout},   {"rest", Reason::restart},
        {"rrst", Reason::restart}, {"shut", Reason::shutdown}, {"rsdn", Reason::shutdown},
    };
    if (!eventCode) return Reason::person;
    for (const Named& entry : named) {
        if (code(entry.code) == *eventCode) return entry.reason;
    }
    return Reason::person;
}

std::uint32_t QuitDecision::code(std::string_view text) {
    std::uint32_t result = 0;
    // For "logo" this gives 0x6C6F676F. The cast keeps a byte above 0x7F from being sign-extended
    // over the bytes before it.
    for (const char byte : text) result = (result << 8) | static_cast<unsigned char>(byte);
    return result;
}

} // namespace lumvane
