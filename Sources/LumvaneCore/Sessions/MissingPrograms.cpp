/*
 * Remembers which programs the login shell failed to find and answers from that set. heard() is
 * the only method that changes it; toAskAgain() looks a kind up there, and choose() builds on that
 * answer.
 */
#include "LumvaneCore/Sessions/MissingPrograms.h"

namespace lumvane {

namespace {

std::string notFoundBy(std::string_view program) {
    return "Lumvane could not find " + std::string(program) + " on the login shell's PATH";
}

} // namespace

std::optional<std::string_view> MissingPrograms::toAskAfter(SessionKind kind, std::optional<int> exitCode) {
    // An absent exit code never equals 127, and a plain terminal has no program to ask about.
    return exitCode == notFound ? FirstSessionKind::program(kind) : std::nullopt;
}

std::optional<std::string_view> MissingPrograms::toAskAgain(SessionKind kind) const {
    const auto program = FirstSessionKind::program(kind);
    if (!program || !missing_.contains(*program))
        return std::nullopt;
    return program;
}

FirstSessionKind::Choice MissingPrograms::choose(SessionKind kind) const {
    // With "codex" in the set, a codex session becomes a terminal carrying "codex"; once heard()
    // reports it found, codex runs again.
    if (const auto program = toAskAgain(kind))
        return {SessionKind::terminal, program};
    return {kind, std::nullopt};
}

void MissingPrograms::heard(std::string_view program, bool found) {
    if (found) {
        if (const auto known = missing_.find(program); known != missing_.end())
            missing_.erase(known);
    } else {
        missing_.emplace(program);
    }
}

std::string MissingPrograms::endedLine(std::string_view program) {
    return notFoundBy(program) + "; the session has ended.";
}

std::string MissingPrograms::insteadLine(std::string_view program) {
    return notFoundBy(program) + "; a plain terminal runs instead.";
}

} // namespace lumvane
